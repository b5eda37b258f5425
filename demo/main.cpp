// The demo's entry: opens the display, shows the loading picture, loads
// everything, waits for tick 201 of its clock, starts the music and plays the
// timeline until its last tick or until Escape.
#include <cstdio>
#include <filesystem>
#include <string>

#include "director.h"
#include "options.h"
#include "perfil.h"
#include "programa.h"
#include "recursos.h"
#include "tablas.h"
#include "vantor.h"

using namespace programa;

namespace {

constexpr int TICK_MUSICA = 200;

// Capture runs: the virtual clock, and frames and audio into an absolute folder
// (the working directory changes to the program's folder at start).
void PreparaCaptura(DemoOptions& options) {
    if (!options.profile.empty()) {
        perfil::Activa(std::filesystem::absolute(options.profile).string());
        UseVirtualClock(true);
    }
    if (options.capture_dir.empty()) return;
    std::error_code error;
    auto dir = std::filesystem::absolute(options.capture_dir, error);
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "Cannot create %s\n", options.capture_dir.c_str());
        std::exit(1);
    }
    options.capture_dir = dir.string();
    UseVirtualClock(true);
    CaptureFrames(options.capture_dir, options.capture_every);
    CaptureAudio(options.capture_dir + "/audio.wav");
}

void AbrePantalla() {
    AppTitle(TITULO);
    if (GraphicsModeExists(800, 500, 32, 0)) {
        offset_pantalla = 50;
        Graphics3D(800, 500, 32, 1, 120);
    } else {
        offset_pantalla = 100;
        Graphics3D(800, 600, 32, 1, 120);
    }
    ClearTextureFilters();
    AmbientLight(255, 255, 255);
    HidePointer();
}

// Both buffers show the loading picture while the media load.
void MuestraCarga() {
    loading = CargaImagen("media/loading.png", 0);
    BeginLumo2D();
    SetColor(255, 255, 255);
    SetRotation(0);
    SetBlend(SOLIDBLEND);
    SetScale(1, 1);
    DrawImage(loading, 0, static_cast<float>(offset_pantalla), 0);
    Flip(-1);
    DrawImage(loading, 0, static_cast<float>(offset_pantalla), 0);
    Flip(-1);
    EndLumo2D();
}

bool DebeTerminar(const DemoOptions& options) {
    if (KeyHit(KEY_ESCAPE)) return true;
    return options.until >= 0 && empezado && programa::sync->frsync >= options.until;
}

} // namespace

int main(int argc, char** argv) {
    DemoOptions options;
    if (!ParseOptions(argc, argv, options)) return 2;
    PreparaCaptura(options);
    ForceWindowedDisplay(options.window);
    EnterProgramDir();

    AbrePantalla();
    MuestraCarga();
    programa::sync = tSync::crea(60.0f);
    musica = tmusic::Load("media/telvar.ogg");
    recursos::CargaRecursos();
    tablas::LeeTablas();
    escena = 0;
    empezado = false;
    director::PreparaInicio();

    while (!DebeTerminar(options)) {
        if (empezado) {
            director::FrameTimeline();
        } else if (programa::sync->frsync > TICK_MUSICA) {
            empezado = true;
            director::EmpiezaMusica();
            programa::sync->reset(0);
            programa::sync->inicia();
        } else {
            director::FramePreroll();
        }
    }
    Print("Segundos: " + std::to_string(programa::sync->seg));
    Print("Frames: " + std::to_string(programa::sync->frsync));
    return 0;
}
