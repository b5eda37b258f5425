/*
 * Makes tileable value noise. Octave hashes a value for each lattice corner, wrapping the corner
 * indices by the period, and blends the four corners of a cell with an S-curve. At sums the
 * octaves, each with double the period, half the weight and the next seed, and divides by the
 * total weight.
 */
#include "noise.h"

#include <cmath>

namespace {

float Lattice(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits map linearly onto -1..1: 0 gives -1, 0xFFFFFF gives 1.
    return static_cast<float>(h & 0xFFFFFF) / 8388607.5f - 1;
}

// The curve has zero slope at 0 and 1, so neighbouring cells join without creases.
float Fade(float t) { return t * t * (3 - 2 * t); }

} // namespace

float TileNoise::Octave(float x, float y, int period, uint32_t seed) const {
    const float fx = x * period, fy = y * period;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = Fade(fx - x0), ty = Fade(fy - y0);
    auto at = [&](int i, int j) {
        // The double modulo wraps negative indices too; index period maps back to 0, so the tile
        // repeats seamlessly.
        return Lattice(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return top + (bottom - top) * ty;
}

float TileNoise::At(float x, float y, int octaves) const {
    float sum = 0, weight = 1, total = 0;
    for (int k = 0; k < octaves; ++k) {
        sum += weight * Octave(x, y, period_ << k, seed_ + static_cast<uint32_t>(k));
        total += weight;
        weight *= 0.5f;
    }
    // For example, three octaves weigh 1, 0.5 and 0.25, so the sum is divided by 1.75, keeping the
    // result within -1..1.
    return sum / total;
}
