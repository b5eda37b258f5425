#include "director.h"

#include <cstdlib>

#include "programa.h"

namespace director {

using namespace programa;

namespace {

constexpr int TICK_FINAL = 1400;
int powoffset = 0;

} // namespace

void CargaMusica() {}
void CargaEscena() {}
void LeeTablas() {}
void PreparaInicio() {}
void EmpiezaMusica() {}

void FramePreroll() {
    BeginLumo2D();
    SetColor(255, 255, 255);
    SetRotation(0);
    SetBlend(ALPHABLEND);
    SetScale(1, 1);
    DrawImage(loading, 0, static_cast<float>(offset_pantalla), 0);
    barras();
    EndLumo2D();
    programa::sync->sync(-1);
}

void FrameTimeline() {
    if (programa::sync->frsync >= TICK_FINAL) std::exit(0);
    BeginLumo2D();
    SetColor(255, 255, 255);
    SetRotation(0);
    SetBlend(SOLIDBLEND);
    SetScale(1, 1);
    DrawImage(loading, 0, static_cast<float>(offset_pantalla), 0);
    barras();
    EndLumo2D();
    programa::sync->sync(-1);
}

void barras() {
    SetColor(0, 0, 0);
    SetRotation(0);
    SetScale(1, 1);
    SetBlend(SOLIDBLEND);
    SetAlpha(1);
    float top = static_cast<float>(offset_pantalla + powoffset);
    DrawRect(0, 0, 800, top);
    DrawRect(0, static_cast<float>(offset_pantalla + 400 + powoffset), 800,
             static_cast<float>(offset_pantalla - powoffset));
}

} // namespace director
