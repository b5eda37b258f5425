// Time in frames and seconds, and the envelope shapes the synthesiser's voices
// share: each voice is written frame by frame with t in seconds from its start.
#pragma once
#include <algorithm>
#include <cmath>
#include <numbers>

#include "music_score.h"

namespace music {

constexpr double TWO_PI = 2 * std::numbers::pi;
constexpr long RETUNE_EVERY = 32; // frames between updates of a sweeping filter's cutoff

inline long Frames(double seconds) { return std::lround(seconds * score::SAMPLE_RATE); }
inline double Seconds(long frames) { return static_cast<double>(frames) / score::SAMPLE_RATE; }

// A linear rise over attack seconds, so no voice starts with a click.
inline double Attack(double t, double attack) { return t < attack ? t / attack : 1.0; }

// A one-shot voice cut off after length seconds fades out over its last 20 ms,
// so the cut does not click.
inline double Tail(double t, double length) { return std::clamp((length - t) / 0.02, 0.0, 1.0); }

// Rises over attack, holds until hold seconds, then falls to zero over release.
inline double Envelope(double t, double attack, double hold, double release) {
    if (t < attack) return t / attack;
    if (t < hold) return 1;
    return std::max(0.0, 1 - (t - hold) / release);
}

} // namespace music
