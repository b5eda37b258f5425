/*
 * Converts between beats and ticks along a piecewise-linear line through the anchors, and from
 * beats to sample frames. The constructor fits one least-squares slope (ticks per beat) to all
 * anchors, and that slope carries the line on past the first and last anchor. Tick and Beat share
 * a single interpolation routine and differ only in which anchor coordinate is input and which is
 * output. Frame converts the tick it gets to frames at 1470 frames per tick.
 */
#include "music_tempo.h"

#include <algorithm>
#include <cmath>

#include "music_score.h"

namespace music {

namespace {

using Anchor = TempoMap::Anchor;
using Coordinate = double Anchor::*;

// The least-squares slope of tick against beat.
double AverageTicksPerBeat(const std::vector<Anchor>& anchors) {
    // For example, anchors (beat 0, tick 448) and (beat 4, tick 503) have means 2 and 475.5,
    // covariance (-2)(-27.5) + 2(27.5) = 110 and variance 8, so the slope is 13.75 ticks a beat.
    double mean_beat = 0, mean_tick = 0;
    for (const auto& anchor : anchors) {
        mean_beat += anchor.beat;
        mean_tick += anchor.tick;
    }
    mean_beat /= anchors.size();
    mean_tick /= anchors.size();
    double covariance = 0, variance = 0;
    for (const auto& anchor : anchors) {
        covariance += (anchor.beat - mean_beat) * (anchor.tick - mean_tick);
        variance += (anchor.beat - mean_beat) * (anchor.beat - mean_beat);
    }
    return covariance / variance;
}

// Maps one coordinate to the other along the line through the anchors (both
// rise together), continuing past its ends with the given slope.
double Follow(const std::vector<Anchor>& anchors, Coordinate from, Coordinate to, double value,
              double slope) {
    // Member pointers pick the direction, so one routine serves both Tick and Beat; this works
    // because the anchors are sorted by beat and their ticks rise too, so they are sorted by
    // either coordinate.
    const Anchor& first = anchors.front();
    const Anchor& last = anchors.back();
    if (value <= first.*from) return first.*to + (value - first.*from) * slope;
    if (value >= last.*from) return last.*to + (value - last.*from) * slope;
    // Here the value lies strictly between the first and last anchor, so upper_bound, which finds
    // the first anchor past the value, is never the first or the end and after - 1 is valid.
    auto after =
        std::upper_bound(anchors.begin(), anchors.end(), value,
                         [from](double v, const Anchor& anchor) { return v < anchor.*from; });
    const Anchor& before = *(after - 1);
    // For example, value 2 between beats 0 and 4 gives t = 0.5, and the result is halfway between
    // their ticks.
    const double t = (value - before.*from) / ((*after).*from - before.*from);
    return before.*to + t * ((*after).*to - before.*to);
}

} // namespace

// ticks_per_beat_ is computed from anchors_, not from the moved-from parameter; this depends on
// anchors_ being declared before ticks_per_beat_ so it is filled first.
TempoMap::TempoMap(std::vector<Anchor> anchors)
    : anchors_(std::move(anchors)), ticks_per_beat_(AverageTicksPerBeat(anchors_)) {}

double TempoMap::Tick(double beat) const {
    return Follow(anchors_, &Anchor::beat, &Anchor::tick, beat, ticks_per_beat_);
}

double TempoMap::Beat(double tick) const {
    // The reciprocal slope makes extrapolation past the ends the exact inverse of Tick's.
    return Follow(anchors_, &Anchor::tick, &Anchor::beat, tick, 1 / ticks_per_beat_);
}

// FRAMES_PER_TICK is 44100 / 30 = 1470, so beat 0 at tick 448 lands on frame 658560.
long TempoMap::Frame(double beat) const { return std::lround(Tick(beat) * score::FRAMES_PER_TICK); }

} // namespace music
