/*
 * Keeps every text tile in one static list: crea appends a grid of tiles, actualiza draws each one
 * every frame and moves those that destruye set flying, and barras covers the screen outside the
 * picture band.
 */
#include "ttexto.h"

#include "programa.h"

std::list<std::shared_ptr<ttexto>> ttexto::lista_textos;

int ttexto::crea(const ImagePtr& image, float x0, float y0, int columns, int rows,
                 const ImagePtr& particle) {
    int k = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            auto tile = std::make_shared<ttexto>();
            tile->estado = 0;
            tile->img = image;
            tile->x = static_cast<float>(column * 24) + x0;
            tile->y = static_cast<float>(row * 24) + y0;
            tile->vx = static_cast<float>(Rnd(-10, 10));
            tile->vy = static_cast<float>(Rnd(-10, 5));
            tile->ang = 0;
            tile->vang = static_cast<float>(Rnd(-10, 10));
            tile->vtam = static_cast<float>(Rnd(0.0025, 0.01));
            // frame numbers the tiles row by row and picks the image frame each tile shows.
            tile->frame = k++;
            tile->tam = 1;
            tile->alfa = 1;
            // The integer division comes first: with 16 columns each step is 15, so the greys run
            // from 0 to 225.
            uint8_t grey = static_cast<uint8_t>((255 / columns) * column);
            tile->r = tile->g = tile->b = grey;
            tile->particula = particle;
            lista_textos.push_back(tile);
        }
    }
    return 0;
}

void ttexto::destruye() {
    for (auto& tile : lista_textos)
        tile->estado = 1;
}

void ttexto::actualiza(float dt) {
    for (auto it = lista_textos.begin(); it != lista_textos.end();) {
        ttexto& tile = **it;
        if (tile.estado == 0) {
            // Assembled tiles jitter by up to two pixels; the offsets are redrawn each frame, not
            // accumulated.
            tile.offx = static_cast<float>(Rnd(-2, 2));
            tile.offy = static_cast<float>(Rnd(-2, 2));
            tile.dibuja();
            ++it;
            continue;
        }
        tile.x += tile.vx * dt;
        tile.y += tile.vy * dt;
        tile.ang += tile.vang * dt;
        tile.vy += 0.5f * dt;
        tile.tam += tile.vtam;
        tile.dibuja();
        // alfa falls by 0.01 a frame from 1, not scaled by dt, so a tile leaves the list about a
        // hundred frames after it starts flying.
        if (tile.alfa <= 0) {
            it = lista_textos.erase(it);
        } else {
            tile.alfa -= 0.01f;
            ++it;
        }
    }
}

void ttexto::dibuja() {
    // top shifts every tile with the screen offset and the bump, the same sum barras uses.
    float top = static_cast<float>(programa::estado.offset_pantalla + programa::estado.powoffset);
    SetRotation(ang);
    SetBlend(ALPHABLEND);
    SetScale(1, 1);
    SetColor(0, 0, 0);
    SetAlpha(0.75f);
    // A black shadow at 0.75 alpha, four pixels down and right, is drawn before the white tile.
    DrawImage(img, x + offx + 4, y + offy + top + 4, frame);
    SetColor(255, 255, 255);
    SetAlpha(1);
    DrawImage(img, x + offx, y + offy + top, frame);
}

void barras() {
    SetColor(0, 0, 0);
    SetRotation(0);
    SetScale(1, 1);
    SetBlend(SOLIDBLEND);
    SetAlpha(1);
    double offset = programa::estado.offset_pantalla;
    // The top bar reaches down to the picture's top edge; the bottom bar starts 400 pixels below
    // that edge.
    DrawRect(0, 0, 800, static_cast<float>(offset + programa::estado.powoffset));
    DrawRect(0, static_cast<float>(offset + 400 + programa::estado.powoffset), 800,
             static_cast<float>(offset - programa::estado.powoffset));
}
