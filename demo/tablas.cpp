/*
 * Turns the built-in tick tables into event lists, each ending with MARCA_FINAL, and serves the
 * camera track and bounce speeds through file-level read counters; ReadTables has to run before
 * the first dispara.
 */
#include "tablas.h"

#include <algorithm>

namespace tablas {

tlistas listas;

namespace {

constexpr int REGISTROS_CAMARA = 7;
const tcamara_registro tabla_camara[REGISTROS_CAMARA] = {
    {448, 2, 0, -5, 35.0f, 0.0f, 0.25f},     {557, 2, 0, -5, 35.0f, 0.0f, 0.25f},
    {665, 2, 0, -7, 45.0f, 180.0f, -0.25f},  {778, 2, 0, -10, 30.0f, 90.0f, 0.25f},
    {888, 2, 2, -11, 35.0f, 200.0f, -0.25f}, {1000, 2, 1, -15, 30.0f, 0.0f, 0.25f},
    {1110, 1, 1, -20, 10.0f, 0.0f, -0.25f},
};

constexpr int BOTES = 5;
const float tabla_bote[BOTES] = {0.25f, 0.3f, 0.27f, 0.5f, 0.4f};

const std::vector<int> TICKS_CRASH = {129, 155, 184, 212,  240,  268,  295, 323, 351, 378,
                                      406, 426, 440, 461,  489,  517,  544, 572, 601, 627,
                                      656, 683, 711, 738,  766,  794,  822, 849, 877, 902,
                                      933, 962, 988, 1016, 1044, 1070, 1098};

const std::vector<int> TICKS_BOING = {
    119, 142, 149, 171, 197, 225, 252, 259, 280, 309, 315,  336,  364,  371,  392,  415, 425,
    446, 475, 482, 503, 530, 558, 586, 592, 614, 641, 647,  669,  697,  704,  724,  751, 779,
    808, 814, 835, 862, 868, 891, 919, 925, 945, 974, 1002, 1029, 1035, 1056, 1080, 1090};

const std::vector<int> TICKS_POW = {
    448, 461, 474, 488, 503, 517, 530,  544,  558,  572,  586,  599,  613,  627,  641, 655, 670,
    683, 697, 710, 725, 738, 752, 766,  780,  794,  808,  821,  835,  849,  863,  876, 891, 905,
    919, 933, 946, 960, 974, 987, 1002, 1015, 1030, 1043, 1057, 1071, 1085, 1099, 1113};

const std::vector<int> TICKS_POUM = {1110, 1165, 1219, 1276};

int lectura_camara = 0;
int lectura_bote = 0;

// Taken by value, so the constant tables stay untouched.
void Build(tlista& lista, std::vector<int> ticks) {
    ticks.push_back(MARCA_FINAL);
    lista.ticks = std::move(ticks);
    lista.pos = 0;
}

} // namespace

// Example: with ticks {129, 155, MARCA_FINAL}, pos 0 and adelanto 2, frsync 126 gives false, while
// 127 gives true and moves pos to 1. Several ticks that have already passed need as many calls.
bool tlista::dispara(int frsync, int adelanto) {
    if (pos >= static_cast<int>(ticks.size())) return false;
    if (ticks[pos] - adelanto > frsync) return false;
    if (ticks[pos] == MARCA_FINAL) return false;
    ++pos;
    return true;
}

void ReadTables() {
    Build(listas.crash, TICKS_CRASH);
    Build(listas.boing, TICKS_BOING);
    Build(listas.pow, TICKS_POW);
    Build(listas.poum, TICKS_POUM);
    // powcubo is the pow list with one more event, 1127, after its last, 1113.
    std::vector<int> cubo = TICKS_POW;
    cubo.push_back(1127);
    Build(listas.powcubo, cubo);
}

void RestartCameraTrack() { lectura_camara = 0; }

// The counter keeps growing but the index is clamped, so every call from the seventh on returns
// the tick-1110 record.
tcamara_registro NextCameraRecord() {
    return tabla_camara[std::min(lectura_camara++, REGISTROS_CAMARA - 1)];
}

void RestartBounces() { lectura_bote = 0; }

// Clamped the same way: from the fifth call on, the speed is 0.4.
float NextBounce() { return tabla_bote[std::min(lectura_bote++, BOTES - 1)]; }

} // namespace tablas
