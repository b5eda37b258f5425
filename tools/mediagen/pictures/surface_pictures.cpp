// The pictures laid on the demo's solid surfaces: the ball pattern, the two
// floors and the tunnel tile.
#include <cmath>

#include "noise.h"
#include "paint_math.h"
#include "pictures.h"

Canvas PaintBallPattern() {
    constexpr int size = 256, cell = 64;
    Canvas canvas(size, size, {0.5f, 0.5f, 0.5f});
    for (int cy = cell / 2; cy < size; cy += cell) {
        for (int cx = cell / 2; cx < size; cx += cell) {
            canvas.SoftDisc(cx, cy, 26, 1.5f, {1, 1, 1});
            canvas.SoftDisc(cx, cy, 18, 1.5f, {0.5f, 0.5f, 0.5f});
            canvas.SoftDisc(cx, cy, 10, 1.5f, {0, 0, 0});
        }
    }
    return canvas;
}

// Sixteen squares each way, each raised by a lit top-left and shaded
// bottom-right edge.
Canvas PaintCheckerFloor() {
    constexpr int size = 512, square = 32, bevel = 3;
    const Colour light{0.62f, 0.66f, 0.78f}, dark{0.08f, 0.12f, 0.36f};
    Canvas canvas(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool odd = (x / square + y / square) % 2 != 0;
            const int sx = x % square, sy = y % square;
            float shade = 0;
            if (sx < bevel || sy < bevel) shade = 0.08f;
            if (sx >= square - bevel || sy >= square - bevel) shade = -0.08f;
            const Colour base = odd ? dark : light;
            canvas.at(x, y) = {base.r + shade, base.g + shade, base.b + shade};
        }
    }
    return canvas;
}

// Four slabs of veined stone, light and dark in a chequer, with soft grout.
Canvas PaintFloorTile() {
    constexpr int size = 128, half = size / 2;
    const Colour light{0.5f, 0.44f, 0.56f}, dark{0.2f, 0.14f, 0.27f}, grout{0.1f, 0.07f, 0.13f};
    const TileNoise veins(4, 11);
    Canvas canvas(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            const bool odd = (x / half + y / half) % 2 != 0;
            const float vein = std::fabs(veins.At(u, v, 3));
            Colour stone = odd ? dark : light;
            const float k = 0.06f * (1 - 2 * vein);
            stone = {stone.r + k, stone.g + k, stone.b + k};
            const float edge =
                std::min(DistanceToGrid(x + 0.5f, half), DistanceToGrid(y + 0.5f, half));
            canvas.at(x, y) = Mix(grout, stone, Smoothstep(0.5f, 2.5f, edge));
        }
    }
    return canvas;
}

// Painted in the tile's own units (5.1 x 4.2, see the model), so the rings on
// its face come out round: a light face with two engraved rings, darkening
// towards a bevel band.
Canvas PaintTunnelTile() {
    constexpr int size = 256;
    constexpr float w = 2.55f, d = 2.1f, bevel = 0.35f;
    const TileNoise grain(8, 23);
    Canvas canvas(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float px = ((x + 0.5f) / size * 2 - 1) * w;
            const float pz = (1 - (y + 0.5f) / size * 2) * d;
            const float to_edge = std::min(w - std::fabs(px), d - std::fabs(pz));
            const float radius = std::hypot(px, pz);
            float light = 0.75f - 0.1f * Clamp01(radius / 2.6f);
            light -= 0.22f * Smoothstep(0.07f, 0, std::fabs(radius - 1.2f)); // engraved rings
            light -= 0.16f * Smoothstep(0.06f, 0, std::fabs(radius - 0.75f));
            light += 0.06f * Smoothstep(0.6f, 0, radius); // round a polished middle
            if (to_edge < bevel) light = 0.5f + 0.15f * (to_edge / bevel); // the bevel
            light += 0.03f * grain.At((x + 0.5f) / size, (y + 0.5f) / size, 3);
            canvas.at(x, y) = {light, light, light * 1.02f};
        }
    }
    return canvas;
}
