// The song's beat grid: maps beats (0 at the drop, fractions allowed) to ticks
// and sample frames. Between anchors the tempo bends so that every anchor beat
// lands on its event tick; outside them it keeps the anchors' average tempo.
#pragma once
#include <vector>

namespace music {

class TempoMap {
  public:
    struct Anchor {
        double beat;
        double tick;
    };

    // Anchors in ascending order of beat, at least two.
    explicit TempoMap(std::vector<Anchor> anchors);

    double Tick(double beat) const;
    double Beat(double tick) const; // the inverse of Tick
    long Frame(double beat) const;
    double TicksPerBeat() const { return ticks_per_beat_; }

  private:
    std::vector<Anchor> anchors_;
    double ticks_per_beat_;
};

} // namespace music
