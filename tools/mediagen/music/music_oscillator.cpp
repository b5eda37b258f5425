#include "music_oscillator.h"

#include <cmath>
#include <numbers>

#include "music_score.h"

namespace music {

namespace {

// The residual that rounds off a unit step at phase 0, spread over one frame
// on each side of it; step is the phase advance per frame.
double PolyBlep(double phase, double step) {
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1;
    }
    if (phase > 1 - step) {
        const double t = (phase - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

} // namespace

Oscillator::Oscillator(Shape shape, double phase)
    : shape_(shape), phase_(phase - std::floor(phase)) {}

float Oscillator::Next(double hertz) {
    const double step = hertz / score::SAMPLE_RATE;
    double value = 0;
    switch (shape_) {
    case Shape::Sine:
        value = std::sin(2 * std::numbers::pi * phase_);
        break;
    case Shape::Saw:
        value = 2 * phase_ - 1 - PolyBlep(phase_, step);
        break;
    case Shape::Square: {
        const double half = phase_ < 0.5 ? phase_ + 0.5 : phase_ - 0.5;
        value = (phase_ < 0.5 ? 1 : -1) + PolyBlep(phase_, step) - PolyBlep(half, step);
        break;
    }
    }
    phase_ += step;
    phase_ -= std::floor(phase_);
    return static_cast<float>(value);
}

} // namespace music
