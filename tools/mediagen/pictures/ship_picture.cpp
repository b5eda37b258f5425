// The ship's skin. The left 384 columns go once round the hull (the scroller
// columns lie over them at run time) and repeat seamlessly across that width;
// the nose is at the top, the tail at the bottom. The strip on the right holds
// the bands of the wings, fins, canopy, engine pods and exhausts, in the rows
// ship_model.cpp maps them to.
#include <cmath>

#include "noise.h"
#include "paint_math.h"
#include "pictures.h"

namespace {

constexpr int kSize = 512, kHull = 384, kStrip = 388;
const Colour kMetal{0.8f, 0.82f, 0.88f}, kRed{0.85f, 0.2f, 0.12f}, kBlue{0.15f, 0.3f, 0.75f};

// Brightness change near a panel seam: an engraved dark line in a faint halo.
float Seam(float distance) {
    return -0.3f * Smoothstep(1.4f, 0.3f, distance) + 0.05f * Smoothstep(3.0f, 1.6f, distance);
}

// Distance round the hull to the nearest seam along it; the seams run in the
// gaps between the scroller columns, one of them on the wrap.
float SeamDistance(float x) {
    float nearest = kHull;
    for (float seam : {0.0f, 90.0f, 190.0f, 290.0f, 384.0f})
        nearest = std::min(nearest, std::fabs(x - seam));
    return nearest;
}

Colour Shade(Colour c, float k) { return {c.r + k, c.g + k, c.b + k}; }

// Metal panels round the hull: rings every 64 rows, seams along the gaps
// between the scroller columns, rivets along the rings, a blue band, a red
// nose and a scorched tail. Rows are counted from the tail, at the bottom.
Colour Hull(int x, int y, const TileNoise& grain) {
    const float fx = x + 0.5f, fy = kSize - 0.5f - y;
    Colour c = Shade(kMetal, 0.04f * grain.At(fx / kHull, fy / kSize, 3));
    const float ring = DistanceToGrid(fy - 32, 64);
    c = Shade(c, Seam(std::min(ring, fy < 448 ? SeamDistance(fx) : kHull)));
    if (ring > 3 && ring < 7 && DistanceToGrid(fx, 16) < 2.2f) c = Shade(c, -0.18f);
    c = Mix(c, kBlue, Smoothstep(0.5f, 0, std::fabs(fy - 300) - 9));
    c = Mix(c, Colour{0.95f, 0.95f, 0.95f}, Smoothstep(0.5f, 0, std::fabs(fy - 430) - 5));
    c = Mix(c, Shade(kRed, -0.25f * (fy - 448) / 64), Smoothstep(447, 449, fy));
    return Shade(c, -0.35f * Smoothstep(40, 0, fy));
}

// Wings and fins: metal with seams along the chord and a red band at the tip.
Colour Wing(float fx, float fy, float tip_row, float root_row, const TileNoise& grain) {
    Colour c = Shade(kMetal, 0.04f * grain.At(fx / 128, fy / kSize, 3));
    c = Shade(c, Seam(DistanceToGrid(fx - kStrip - 40, 40)));
    const float from_tip = (fy - tip_row) / (root_row - tip_row);
    c = Mix(c, kRed, Smoothstep(0.2f, 0.17f, from_tip));
    return Mix(c, kBlue, Smoothstep(0.5f, 0.47f, from_tip) * Smoothstep(0.38f, 0.41f, from_tip));
}

Colour Strip(int x, int y, const TileNoise& grain) {
    const float fx = x + 0.5f, fy = y + 0.5f;
    if (fy < 256) return Wing(fx, fy, 8, 248, grain);
    if (fy < 384) return Wing(fx, fy, 264, 376, grain);
    if (fy < 448) { // canopy glass, a dark blue with a streak of sky
        const float streak = Smoothstep(14, 0, std::fabs(fx - kStrip - 30 - (fy - 392) * 0.6f));
        return Mix({0.08f, 0.14f, 0.32f}, {0.7f, 0.85f, 1.0f}, 0.6f * streak);
    }
    if (fy < 488) // engine pods, darker metal with a red ring
        return Mix(Shade(kMetal, -0.3f), kRed, Smoothstep(2, 0, std::fabs(fy - 462) - 3));
    // exhausts: from a dark rim (row 508) to a hot core (row 492)
    return Mix({0.2f, 0.2f, 0.22f}, {1.0f, 0.62f, 0.22f}, Smoothstep(506, 494, fy));
}

} // namespace

Canvas PaintShipSkin() {
    const TileNoise grain(6, 5);
    Canvas canvas(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            canvas.at(x, y) = x < kHull ? Hull(x, y, grain) : Strip(x, y, grain);
    return canvas;
}
