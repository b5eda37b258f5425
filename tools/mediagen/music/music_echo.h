// A ping-pong echo: the send is repeated after a fixed delay, alternately on
// the left and the right, each repeat quieter and duller than the last.
#pragma once
#include "music_bus.h"

namespace music {

class Echo {
  public:
    Echo(long delay_frames, float feedback, double damping_hertz);

    // The repeats for the whole send track (without the dry send itself).
    StereoBus Process(const StereoBus& send) const;

  private:
    long delay_;
    float feedback_;
    float damping_; // one-pole low-pass coefficient in the feedback path
};

} // namespace music
