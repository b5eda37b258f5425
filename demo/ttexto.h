// ttexto: one tile of a text picture. A text is 16 x 16 tiles that together
// rebuild the picture and jitter while assembled; when the text explodes each
// tile flies off with its own velocity and spin, falls, and leaves the list
// after a fixed number of frames. barras draws the letterbox bars.
#pragma once
#include <cstdint>
#include <list>
#include <memory>

#include "vantor.h"

class ttexto {
  public:
    ImagePtr img;
    float x = 0, y = 0;
    float offx = 0, offy = 0;
    float vx = 0, vy = 0;
    float ang = 0, vang = 0;
    int frame = 0;
    int estado = 0; // 0 assembled, 1 flying
    float tam = 0, vtam = 0;
    float alfa = 0; // remaining life while flying
    ImagePtr particula;
    uint8_t r = 0, g = 0, b = 0;

    static std::list<std::shared_ptr<ttexto>> lista_textos;

    // Appends columns x rows tiles on a 24-pixel grid from (x0, y0).
    static int crea(const ImagePtr& image, float x0, float y0, int columns, int rows,
                    const ImagePtr& particle);
    static void destruye(); // every tile starts flying
    // Updates and draws every tile, removing those whose life has run out.
    static void actualiza(float dt);
    void dibuja();
};

// The two black bars above and below the picture, moved with the picture bump.
void barras();
