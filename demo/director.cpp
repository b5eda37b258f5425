/*
 * Drives every frame of the demo's main loop. Before the music starts, FramePreroll poses the ship
 * and tunnel, renders them and draws the loading picture. Once the music plays, FrameTimeline does
 * the following in order: it fires the tick's events from the timeline lists (checked against the
 * clock's frsync), lets escenas::Update advance the current scene, and renders the glow pass and
 * the world. It then draws the 2D layer and flips. Each of these steps is wrapped in a profiling
 * phase timer. Crashes, new texts and the pow offset are handled here, while the scene state
 * belongs to escenas.
 */
#include "director.h"

#include "escenas.h"
#include "perfil.h"
#include "programa.h"
#include "recursos.h"
#include "tablas.h"
#include "ttexto.h"

namespace director {

using recursos::cargados;
using tablas::listas;

namespace {

int lado = 1; // the side of the last text: 0 left, 1 right (where the title stands)

float Dt() { return programa::estado.sync->dt; }
int Tick() { return programa::estado.sync->frsync; }

// Flash, and every standing text flies apart.
void Crash() {
    cargados.flash->activa(0.75f, 0.25f, 0.05f);
    ttexto::destruye();
    escenas::estado.choque = true;
}

// A new text, alternating left and right.
void NewText() {
    // Toggles between 1 and 0. From the reset value 1, the first new text lands at x 0 and the
    // next at x 400, where the title stands.
    lado = lado > 0 ? lado - 1 : 1;
    const ImagePtr* imagenes[] = {&cargados.img_code, &cargados.img_music, &cargados.img_party,
                                  &cargados.img_grupo, &cargados.img_amor};
    const ImagePtr& image = *imagenes[Rand(1, 5) - 1];
    ttexto::crea(image, static_cast<float>(lado * 400), 10, 16, 16, nullptr);
}

void FireEvents() {
    if (listas.crash.dispara(Tick())) Crash();
    if (listas.boing.dispara(Tick())) NewText();
    double& powoffset = programa::estado.powoffset;
    // A pow sets the offset to 16, and each frame it then drops by 2 times dt. Once it reaches 0
    // or goes below, the next frame pins it to 0, so 16 lasts about 8 units of dt.
    if (listas.pow.dispara(Tick())) powoffset = 16;
    if (powoffset <= 0) {
        powoffset = 0;
    } else {
        powoffset -= 2 * Dt();
    }
}

void Render() {
    {
        // The glow pass sits in its own scope so that its timer closes before the world render's
        // timer opens.
        perfil::PhaseTimer timer(perfil::GLOW);
        cargados.camara->renderglow();
    }
    perfil::PhaseTimer timer(perfil::RENDER);
    RenderWorld();
}

} // namespace

void PrepareStart() {
    escenas::estado = {};
    lado = 1; // the first text goes on the left
    programa::estado.musica->Play(0, 0);
    ShowEntity(cargados.nave->pivot);
    ShowEntity(cargados.tunel->pivot);
    ttexto::crea(cargados.img_title, 400, 10, 16, 16, nullptr);
}

void StartMusic() { ResumeChannel(programa::estado.musica->canal); }

void FramePreroll() {
    PositionEntity(cargados.nave->pivot, 0, 0, 2.5f);
    RotateEntity(cargados.nave->obj, 20, 115, 0);
    PositionEntity(cargados.tunel->pivot, 0, 0, 4);
    RotateEntity(cargados.tunel->pivot, 0, 45, 45);
    Render();
    BeginLumo2D();
    SetColor(255, 255, 255);
    SetRotation(0);
    SetBlend(ALPHABLEND);
    SetScale(1, 1);
    DrawImage(programa::estado.loading, 0, static_cast<float>(programa::estado.offset_pantalla), 0);
    barras();
    EndLumo2D();
    programa::estado.sync->sync(-1);
}

void FrameTimeline() {
    perfil::BeginFrame(escenas::estado.escena);
    FireEvents();
    escenas::Update();
    Render();
    {
        perfil::PhaseTimer timer(perfil::LAYER_2D);
        BeginLumo2D();
        ttexto::actualiza(Dt());
        cargados.flash->actualiza(Dt());
        barras();
        EndLumo2D();
    }
    {
        perfil::PhaseTimer timer(perfil::FLIP);
        programa::estado.sync->sync(-1);
    }
    perfil::EndFrame();
}

} // namespace director
