/*
 * Paints the 800 x 400 loading picture in layers, back to front: a sky gradient with stars, a glow
 * and banded sun, a perspective grid floor, and then the title text. The order matters: the floor
 * overwrites every row from the horizon down, so whatever the glow lit there is replaced, while
 * the text goes last over everything. Stars come from a fixed-seed generator, so every run paints
 * the same picture.
 */
#include <cmath>
#include <cstdint>

#include "pictures.h"
#include "typeface.h"

namespace {

constexpr int WIDTH = 800, HEIGHT = 400, HORIZON = 250;

// A small fixed generator, so the picture is the same on every run.
struct Lcg {
    uint32_t state;
    float Next() {
        // The top 24 bits of the state divided by 2^24 give a value in [0, 1).
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

void PaintSky(Canvas& canvas) {
    const Colour top{0.02f, 0.01f, 0.08f}, bottom{0.35f, 0.08f, 0.32f};
    for (int y = 0; y < HORIZON; ++y)
        for (int x = 0; x < WIDTH; ++x)
            canvas.at(x, y) = Mix(top, bottom, std::pow(y / float(HORIZON), 1.6f));
    Lcg random{2008};
    for (int i = 0; i < 220; ++i) {
        // Stars stay in the top 210 rows, clear of the band just above the horizon.
        float x = random.Next() * WIDTH, y = random.Next() * (HORIZON - 40);
        float brightness = 0.3f + 0.7f * random.Next();
        canvas.SoftDisc(x, y, 0.6f + random.Next() * 1.1f, 0.8f,
                        {brightness, brightness, brightness * 0.95f + 0.05f});
    }
}

void PaintSun(Canvas& canvas) {
    // The glow is centred 10 px above the horizon and reaches 360 px, so it lights most of the
    // sky, stars included.
    canvas.Glow(400, HORIZON - 10, 120, {0.9f, 0.3f, 0.5f}, 0.35f);
    // A banded disc half sunk under the horizon.
    for (int y = HORIZON - 90; y < HORIZON; ++y) {
        // band runs from 0 at the top of the disc to about 1 at the horizon.
        float band = (y - (HORIZON - 90)) / 90.0f;
        // Below band 0.45 rows are cut where y mod 9 falls under a rising threshold: about one row
        // in nine at band 0.5, about four near the horizon, so the gaps widen downwards.
        if (band > 0.45f && std::fmod(y, 9.0f) < band * 6 - 2) continue;
        for (int x = 310; x < 490; ++x) {
            float d = std::hypot(x + 0.5f - 400, y + 0.5f - HORIZON);
            if (d < 88)
                canvas.Blend(x, y, Mix({1.0f, 0.85f, 0.3f}, {1.0f, 0.25f, 0.55f}, band),
                             std::fmin(1.0f, 88 - d));
        }
    }
}

// A grid floor in perspective, glowing lines fading towards the horizon.
void PaintFloor(Canvas& canvas) {
    for (int y = HORIZON; y < HEIGHT; ++y) {
        // The +1 keeps depth at least 1/150 on the horizon row, so z stays finite, between 150 far
        // off and 1 at the bottom.
        float depth = (y - HORIZON + 1) / float(HEIGHT - HORIZON); // 0 far .. 1 near
        float z = 1.0f / depth;
        for (int x = 0; x < WIDTH; ++x) {
            // Grid lines fall at whole values of u; the screen spacing 60 / z shrinks with
            // distance.
            float u = (x - 400) * z / 60.0f;
            float line_u = std::fabs(u - std::round(u));
            float line_v = std::fabs(z * 2 - std::round(z * 2));
            // Dividing by z holds the vertical lines near 2.5 px wide on screen: half width z / 24
            // in u times 60 / z pixels per u.
            float line = std::fmax(std::fmax(0.0f, 1 - line_u * 24 / z),
                                   std::fmax(0.0f, 1 - line_v * 14 / z));
            Colour base = Mix({0.05f, 0.0f, 0.1f}, {0.02f, 0.0f, 0.04f}, depth);
            Colour glow{0.2f + 0.8f * depth, 0.3f, 0.9f};
            // The lines fade out over the far 40 % of the floor, where depth * 2.5 is below 1.
            canvas.at(x, y) = Mix(base, glow, line * std::fmin(1.0f, depth * 2.5f));
        }
    }
}

void PaintTitle(Canvas& canvas) {
    Typeface title(FontPath("DejaVuSans-Bold.ttf"), 64);
    const std::string name = "ZANDRO STUDIOS";
    int x = (WIDTH - title.Width(name)) / 2;
    // A 60 % black copy, 4 px down and right, is drawn first as a shadow.
    title.Draw(canvas, name, x + 4, 124, {0.0f, 0.0f, 0.0f, 0.6f});
    title.Draw(canvas, name, x, 120, {1.0f, 0.95f, 0.85f});
    Typeface small(FontPath("DejaVuSans.ttf"), 22);
    const std::string year = "2008";
    small.Draw(canvas, year, (WIDTH - small.Width(year)) / 2, 156, {1.0f, 0.7f, 0.85f});
    Typeface mono(FontPath("DejaVuSansMono.ttf"), 16);
    const std::string wait = "loading...";
    mono.Draw(canvas, wait, WIDTH - mono.Width(wait) - 16, HEIGHT - 14, {0.8f, 0.85f, 1.0f});
}

} // namespace

Canvas PaintLoadingPicture() {
    Canvas canvas(WIDTH, HEIGHT);
    PaintSky(canvas);
    PaintSun(canvas);
    PaintFloor(canvas);
    PaintTitle(canvas);
    return canvas;
}
