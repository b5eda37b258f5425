/*
 * Sets the filter's coefficients from cutoff and Q, and runs each sample through two trapezoidal
 * integrators whose states carry between calls.
 */
#include "music_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "music_score.h"

namespace music {

void Filter::Tune(double cutoff, double resonance) {
    const double nyquist_safe = 0.45 * score::SAMPLE_RATE;
    // Clamping keeps tan finite, since tan(π·f/rate) grows without bound as f nears half the rate;
    // Q is floored at 0.1, so k is at most 10.
    cutoff = std::clamp(cutoff, 10.0, nyquist_safe);
    g_ = std::tan(std::numbers::pi * cutoff / score::SAMPLE_RATE);
    k_ = 1 / std::max(resonance, 0.1);
    a1_ = 1 / (1 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

Filter::Output Filter::Process(float input) {
    const double v3 = input - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    const double high = input - k_ * v1 - v2;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(high)};
}

} // namespace music
