/*
 * Computes constant-power pan gains and sums one stereo track into another.
 */
#include "music_bus.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace music {

Pan::Pan(float place) {
    // Maps place -1..1 onto an angle of 0..π/2, so -1 gives left 1 and right 0, 0 gives 0.707
    // each, and cos²+sin² keeps the power at 1.
    const double angle = (std::clamp(place, -1.0f, 1.0f) + 1) * std::numbers::pi / 4;
    left = static_cast<float>(std::cos(angle));
    right = static_cast<float>(std::sin(angle));
}

void StereoBus::Mix(const StereoBus& other, float gain) {
    const size_t count = std::min(frames(), other.frames());
    for (size_t i = 0; i < count; ++i) {
        left_[i] += other.left_[i] * gain;
        right_[i] += other.right_[i] * gain;
    }
}

} // namespace music
