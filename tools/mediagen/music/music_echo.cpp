/*
 * Builds an echo's repeats from a stereo send with two equal-length delay lines that feed each
 * other in a ring.
 */
#include "music_echo.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "music_score.h"

namespace music {

Echo::Echo(long delay_frames, float feedback, double damping_hertz)
    : delay_(delay_frames), feedback_(feedback),
      damping_(static_cast<float>(
          1 - std::exp(-2 * std::numbers::pi * damping_hertz / score::SAMPLE_RATE))) {}

StereoBus Echo::Process(const StereoBus& send) const {
    StereoBus wet(send.frames());
    std::vector<float> left_line(delay_, 0.0f), right_line(delay_, 0.0f);
    float dull = 0;
    size_t at = 0;
    for (size_t i = 0; i < send.frames(); ++i) {
        const float from_left = left_line[at];
        const float from_right = right_line[at];
        dull += damping_ * (from_right - dull);
        // The send enters the left line as mono; what leaves the left line is written to the right
        // line, and what leaves the right, low-passed, returns to the left, so repeats alternate
        // sides and lose feedback_ at each crossing.
        left_line[at] = (send.left()[i] + send.right()[i]) * 0.5f + dull * feedback_;
        right_line[at] = from_left * feedback_;
        wet.left()[i] = from_left;
        wet.right()[i] = from_right;
        if (++at == left_line.size()) at = 0;
    }
    return wet;
}

} // namespace music
