// Pictures of light and shade: the soft shadows laid under the bodies, the
// environment and rim ramps the engine maps by the surfaces' directions, and
// the ramp the falloff cube map is photographed from.
#include <cmath>

#include "paint_math.h"
#include "pictures.h"

namespace {

// A black picture whose alpha falls from `core` at the middle to 0 where
// `reach` (given the distance -1..1 each way) passes 1.
template <typename Reach> Canvas ShadowPicture(Reach reach) {
    constexpr int size = 128;
    constexpr float core = 0.85f;
    Canvas canvas(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            canvas.at(x, y) = {0, 0, 0, core * (1 - Smoothstep(0.5f, 0.95f, reach(dx, dy)))};
        }
    }
    return canvas;
}

struct Direction {
    float x, y, z;
};

// The world seen in every direction: a blue sky over a warm horizon, a dim
// ground, a low sun and two tall light panels.
Colour Environment(Direction r) {
    const Colour zenith{0.5f, 0.66f, 1.0f}, horizon{1.0f, 0.92f, 0.9f};
    const Colour ground_near{0.82f, 0.62f, 0.58f}, ground_far{0.32f, 0.28f, 0.4f};
    Colour colour = r.y >= 0 ? Mix(horizon, zenith, std::pow(r.y, 0.6f))
                             : Mix(ground_near, ground_far, std::pow(-r.y, 0.5f));
    const Direction sun{-0.45f, 0.35f, 0.82f};
    const float facing = r.x * sun.x + r.y * sun.y + r.z * sun.z;
    const float glow = std::exp((facing - 1) * 30);
    colour = {colour.r + glow, colour.g + 0.9f * glow, colour.b + 0.7f * glow};
    const float panel = Smoothstep(0.35f, 0.3f, std::fabs(std::fabs(r.x) - 0.55f)) *
                        Smoothstep(0.5f, 0.4f, std::fabs(r.y - 0.1f)) *
                        Smoothstep(0.0f, 0.2f, -r.z);
    return Mix(colour, {1, 1, 1}, 0.6f * panel);
}

} // namespace

Canvas PaintRoundShadow() {
    return ShadowPicture([](float x, float y) { return std::hypot(x, y); });
}

Canvas PaintBoxShadow() {
    return ShadowPicture([](float x, float y) {
        return std::pow(std::pow(std::fabs(x), 4.0f) + std::pow(std::fabs(y), 4.0f), 0.25f);
    });
}

// A mirror ball photographed from the front: each point shows the direction
// its surface reflects the view into. Past the rim the rim's colour goes on.
Canvas PaintSphereMap() {
    constexpr int size = 256;
    Canvas canvas(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float sx = (x + 0.5f) / size * 2 - 1, sy = 1 - (y + 0.5f) / size * 2;
            const float r = std::hypot(sx, sy);
            if (r >= 1) sx /= r, sy /= r;
            const float nz = r >= 1 ? 0 : std::sqrt(1 - r * r);
            canvas.at(x, y) = Environment({2 * nz * sx, 2 * nz * sy, 2 * nz * nz - 1});
        }
    }
    return canvas;
}

Canvas PaintRimRamp() {
    constexpr int size = 256;
    const Colour rim{0.25f, 0.4f, 0.65f};
    Canvas canvas(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float r = std::hypot((x + 0.5f) / size * 2 - 1, (y + 0.5f) / size * 2 - 1);
            const float k = std::pow(Smoothstep(0.35f, 1.0f, r), 1.6f);
            canvas.at(x, y) = {rim.r * k, rim.g * k, rim.b * k};
        }
    }
    return canvas;
}

// Top to bottom: warm light fading over the upper 60 %, then black.
Canvas PaintLightRamp() {
    constexpr int width = 64, height = 256;
    const Colour light{0.55f, 0.45f, 0.34f};
    Canvas canvas(width, height);
    for (int y = 0; y < height; ++y) {
        const float fade = std::pow(std::max(0.0f, 1 - (y + 0.5f) / height / 0.6f), 2.0f);
        for (int x = 0; x < width; ++x)
            canvas.at(x, y) = {light.r * fade, light.g * fade, light.b * fade};
    }
    return canvas;
}
