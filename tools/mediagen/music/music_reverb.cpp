/*
 * Turns a stereo send into reverb: each side runs the mono input through eight damped feedback
 * combs in parallel, then four allpasses in series, and the right side's lines are 23 frames
 * longer so the two outputs differ. State persists in the lines across calls to Process.
 */
#include "music_reverb.h"

namespace music {

namespace {

// Delay lengths in frames at 44.1 kHz: mutually prime-ish, so the combs'
// echoes do not pile up on one period.
constexpr int COMB_FRAMES[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int ALLPASS_FRAMES[] = {556, 441, 341, 225};
constexpr int STEREO_SPREAD = 23;
constexpr float INPUT_GAIN = 0.015f;
constexpr float ALLPASS_FEEDBACK = 0.5f;

} // namespace

// For example room 0.8 gives comb feedback 0.7 + 0.28·0.8 = 0.924, and damping 0.35 gives 0.14.
Reverb::Reverb(float room, float damping)
    : feedback_(0.7f + 0.28f * room), damping_(0.4f * damping) {
    for (int frames : COMB_FRAMES) {
        left_.combs.push_back({std::vector<float>(frames, 0.0f)});
        right_.combs.push_back({std::vector<float>(frames + STEREO_SPREAD, 0.0f)});
    }
    for (int frames : ALLPASS_FRAMES) {
        left_.allpasses.push_back({std::vector<float>(frames, 0.0f)});
        right_.allpasses.push_back({std::vector<float>(frames + STEREO_SPREAD, 0.0f)});
    }
}

float Reverb::Run(Side& side, float input) {
    float sum = 0;
    for (Comb& comb : side.combs) {
        const float out = comb.line[comb.at];
        // A one-pole low-pass in each comb's loop, so high frequencies die faster with every pass.
        comb.store = out * (1 - damping_) + comb.store * damping_;
        comb.line[comb.at] = input + comb.store * feedback_;
        if (++comb.at == comb.line.size()) comb.at = 0;
        sum += out;
    }
    for (Allpass& allpass : side.allpasses) {
        const float delayed = allpass.line[allpass.at];
        allpass.line[allpass.at] = sum + delayed * ALLPASS_FEEDBACK;
        if (++allpass.at == allpass.line.size()) allpass.at = 0;
        // The output is the delayed sample minus the input, while the input plus half the delayed
        // sample is written back.
        sum = delayed - sum;
    }
    return sum;
}

StereoBus Reverb::Process(const StereoBus& send) {
    StereoBus wet(send.frames());
    for (size_t i = 0; i < send.frames(); ++i) {
        const float input = (send.left()[i] + send.right()[i]) * INPUT_GAIN;
        wet.left()[i] = Run(left_, input);
        wet.right()[i] = Run(right_, input);
    }
    return wet;
}

} // namespace music
