// The mixing desk: the tracks the voices play into, and the master section
// that ducks the pumped track under the kicks, adds the echo and the hall,
// fades the ending and sets the final level.
#pragma once
#include <utility>
#include <vector>

#include "music_bus.h"

namespace music {

class Mixer {
  public:
    Mixer(size_t frames, long echo_delay);

    StereoBus dry;    // drums and bells, straight to the master
    StereoBus pumped; // pads, bass and plucks, which dip under every kick and boom
    StereoBus hall;   // send to the reverb
    StereoBus echo;   // send to the ping-pong echo

    // The pumped track dips by depth (0..1) at frame and swells back.
    void Duck(long frame, float depth) { ducks_.emplace_back(frame, depth); }

    // The finished mix, faded from fade_start to silence at fade_end and silent
    // after it, its loudest sample at full_scale.
    StereoBus Master(long fade_start, long fade_end, float full_scale) const;

  private:
    std::vector<float> DuckCurve() const;

    long echo_delay_;
    std::vector<std::pair<long, float>> ducks_;
};

} // namespace music
