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

namespace {

constexpr int TICK_MUSICA = 200;

// Capture runs: the virtual clock, and frames and audio into an absolute folder
// (the working directory changes to the program's folder at start).
void SetUpCapture(DemoOptions& options) {
    if (!options.profile.empty()) {
        perfil::Enable(std::filesystem::absolute(options.profile).string(), perfil::FRAME_TIMES);
        UseVirtualClock(true);
    } else if (!options.profile_draws.empty()) {
        perfil::Enable(std::filesystem::absolute(options.profile_draws).string(), perfil::DRAWS);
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

void OpenDisplay() {
    AppTitle(programa::TITULO);
    if (GraphicsModeExists(800, 500, 32, 0)) {
        programa::estado.offset_pantalla = 50;
        Graphics3D(800, 500, 32, 1, 120);
    } else {
        programa::estado.offset_pantalla = 100;
        Graphics3D(800, 600, 32, 1, 120);
    }
    ClearTextureFilters();
    AmbientLight(255, 255, 255);
    HidePointer();
}

// Both buffers show the loading picture while the media load.
void ShowLoadingPicture() {
    ImagePtr& loading = programa::estado.loading;
    loading = programa::LoadRequiredImage("media/loading.png", 0);
    const float y = static_cast<float>(programa::estado.offset_pantalla);
    BeginLumo2D();
    SetColor(255, 255, 255);
    SetRotation(0);
    SetBlend(SOLIDBLEND);
    SetScale(1, 1);
    DrawImage(loading, 0, y, 0);
    Flip(-1);
    DrawImage(loading, 0, y, 0);
    Flip(-1);
    EndLumo2D();
}

// A capture keeps every frame of the ticks --capture-ticks names, and every Nth
// frame of the others.
void KeepFramesOfTick(const DemoOptions& options, int tick) {
    if (options.capture_dir.empty() || options.capture_ticks.empty()) return;
    CaptureFrames(options.capture_dir, CapturesTick(options, tick) ? 1 : options.capture_every);
}

bool ShouldEnd(const DemoOptions& options, bool empezado, int frsync) {
    if (KeyHit(KEY_ESCAPE) || QuitRequested()) return true;
    return options.until >= 0 && empezado && frsync >= options.until;
}

} // namespace

int main(int argc, char** argv) {
    DemoOptions options;
    if (!ParseOptions(argc, argv, options)) return 2;
    SetUpCapture(options);
    ForceWindowedDisplay(options.window);
    EnterProgramDir();

    OpenDisplay();
    ShowLoadingPicture();
    programa::estado.sync = tSync::crea(60.0f);
    programa::estado.musica = tmusic::Load("media/telvar.ogg");
    recursos::LoadAll();
    tablas::ReadTables();
    director::PrepareStart();

    tSync& clock = *programa::estado.sync;
    bool empezado = false; // the music has started
    while (!ShouldEnd(options, empezado, clock.frsync)) {
        if (empezado) {
            KeepFramesOfTick(options, clock.frsync);
            director::FrameTimeline();
        } else if (clock.frsync > TICK_MUSICA) {
            empezado = true;
            director::StartMusic();
            clock.reset(0);
            clock.inicia();
        } else {
            director::FramePreroll();
        }
    }
    Print("Segundos: " + std::to_string(clock.seg));
    Print("Frames: " + std::to_string(clock.frsync));
    return 0;
}
