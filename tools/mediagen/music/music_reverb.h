// A stereo hall reverb: eight damped feedback combs in parallel and four
// allpass diffusers in series per side, the right side's delays a little
// longer than the left's so the tail spreads across the stereo field.
#pragma once
#include <vector>

#include "music_bus.h"

namespace music {

class Reverb {
  public:
    // room 0..1 sets the tail's length, damping 0..1 how fast its highs fade.
    Reverb(float room, float damping);

    // The wet signal for the whole send track.
    StereoBus Process(const StereoBus& send);

  private:
    struct Comb {
        std::vector<float> line;
        size_t at = 0;
        float store = 0;
    };
    struct Allpass {
        std::vector<float> line;
        size_t at = 0;
    };
    struct Side {
        std::vector<Comb> combs;
        std::vector<Allpass> allpasses;
    };

    float Run(Side& side, float input);

    float feedback_, damping_;
    Side left_, right_;
};

} // namespace music
