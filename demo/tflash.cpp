/*
 * Steps one white flash through idle, rising and falling states, drawing it over the picture at
 * the bump offset.
 */
#include "tflash.h"

#include "programa.h"
#include "vantor.h"

std::unique_ptr<tflash> tflash::crea() { return std::make_unique<tflash>(); }

void tflash::activa(float m, float s, float b) {
    maximo = m;
    subida = s;
    bajada = b;
    estado = 1;
}

// The state changes on the frame after alfa reaches its bound, so the rise can overshoot maximo by
// one step; pinta still runs on the frame that turns it idle.
void tflash::actualiza(float dt) {
    if (estado == 0) return;
    if (estado == 1) {
        if (alfa >= maximo) {
            estado = 2;
        } else {
            alfa += subida * dt;
            if (alfa > 1) alfa = 1;
        }
    } else {
        if (alfa <= 0) {
            estado = 0;
        } else {
            alfa -= bajada * dt;
            if (alfa < 0) alfa = 0;
        }
    }
    pinta();
}

void tflash::pinta() {
    SetBlend(ALPHABLEND);
    SetScale(1, 1);
    SetRotation(0);
    SetAlpha(alfa);
    SetColor(255, 255, 255);
    DrawRect(0, static_cast<float>(programa::estado.offset_pantalla + programa::estado.powoffset),
             800, 400);
}
