#include "director.h"

#include "escenas.h"
#include "perfil.h"
#include "programa.h"
#include "recursos.h"
#include "tablas.h"
#include "ttexto.h"

namespace director {

using namespace recursos;
using programa::offset_pantalla;
using programa::powoffset;

namespace {

int lado = 1;

float Dt() { return programa::sync->dt; }
int Tick() { return programa::sync->frsync; }

// Flash, and every standing text flies apart.
void Choque() {
    flash->activa(0.75f, 0.25f, 0.05f);
    ttexto::destruye();
    escenas::choque = true;
}

// A new text, alternating left and right.
void NuevoTexto() {
    lado = lado > 0 ? lado - 1 : 1;
    const ImagePtr* imagenes[] = {&img_code, &img_music, &img_party, &img_grupo, &img_amor};
    const ImagePtr& image = *imagenes[Rand(1, 5) - 1];
    ttexto::crea(image, static_cast<float>(lado * 400), 10, 16, 16, nullptr);
}

void Eventos() {
    if (tablas::crash.dispara(Tick())) Choque();
    if (tablas::boing.dispara(Tick())) NuevoTexto();
    if (tablas::pow.dispara(Tick())) powoffset = 16;
    if (powoffset <= 0) {
        powoffset = 0;
    } else {
        powoffset -= 2 * Dt();
    }
}

void Renderiza() {
    {
        perfil::tmedida medida(perfil::GLOW);
        camara->renderglow();
    }
    perfil::tmedida medida(perfil::RENDER);
    RenderWorld();
}

} // namespace

void IniciaLado() { lado = 1; }

void PreparaInicio() {
    programa::musica->Play(0, 0);
    ShowEntity(nave->pivot);
    ShowEntity(tunel->pivot);
    ttexto::crea(img_title, 400, 10, 16, 16, nullptr);
}

void EmpiezaMusica() { ResumeChannel(programa::musica->canal); }

void FramePreroll() {
    PositionEntity(nave->pivot, 0, 0, 2.5f);
    RotateEntity(nave->obj, 20, 115, 0);
    PositionEntity(tunel->pivot, 0, 0, 4);
    RotateEntity(tunel->pivot, 0, 45, 45);
    Renderiza();
    BeginLumo2D();
    SetColor(255, 255, 255);
    SetRotation(0);
    SetBlend(ALPHABLEND);
    SetScale(1, 1);
    DrawImage(programa::loading, 0, static_cast<float>(offset_pantalla), 0);
    barras();
    EndLumo2D();
    programa::sync->sync(-1);
}

void FrameTimeline() {
    perfil::EmpiezaFrame(programa::escena);
    Eventos();
    escenas::Actualiza();
    Renderiza();
    {
        perfil::tmedida medida(perfil::CAPA_2D);
        BeginLumo2D();
        ttexto::actualiza(Dt());
        flash->actualiza(Dt());
        barras();
        EndLumo2D();
    }
    programa::sync->sync(-1);
    perfil::TerminaFrame();
}

} // namespace director
