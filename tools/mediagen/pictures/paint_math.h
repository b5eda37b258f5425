// Small shaping functions shared by the picture painters.
#pragma once
#include <algorithm>
#include <cmath>

inline float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

// 0 below edge0, 1 above edge1, an S-curve between (edge1 < edge0 runs downhill).
inline float Smoothstep(float edge0, float edge1, float x) {
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// Distance from x to the nearest multiple of period.
inline float DistanceToGrid(float x, float period) {
    const float r = std::fmod(std::fmod(x, period) + period, period);
    return std::min(r, period - r);
}
