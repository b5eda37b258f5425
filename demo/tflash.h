// tflash: a white flash over the 800 x 400 picture that rises to a peak and
// fades, its speed scaled by the frame clock's dt.
#pragma once
#include <cstdint>
#include <memory>

class tflash {
  public:
    float alfa = 0;
    float subida = 0;
    float bajada = 0;
    uint8_t estado = 0; // 0 idle, 1 rising, 2 falling
    float maximo = 0;

    static std::unique_ptr<tflash> crea();
    // Starts rising towards maximo from the current opacity.
    void activa(float maximo, float subida, float bajada);
    // Advances the flash by dt and draws it unless idle.
    void actualiza(float dt);
    void pinta();
};
