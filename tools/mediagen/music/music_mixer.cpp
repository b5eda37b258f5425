/*
 * Renders the master mix: a copy of dry gets the pumped track scaled by a curve built from the
 * queued ducks, the echo send's repeats are mixed in and also join the hall send into a reverb
 * whose output is mixed in too. DC is blocked, the end faded, and the peak normalised last, so the
 * fade and effect tails count toward the final level.
 */
#include "music_mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "music_echo.h"
#include "music_reverb.h"
#include "music_score.h"

namespace music {

namespace {

constexpr double DUCK_ATTACK = 0.003;  // seconds to the bottom of the dip
constexpr double DUCK_RECOVERY = 0.12; // time constant of the swell back
constexpr double DUCK_LENGTH = 0.6;    // after this the dip has gone
constexpr float ECHO_RETURN = 0.45f;
constexpr float HALL_RETURN = 1.0f;
constexpr float ECHO_INTO_HALL = 0.3f;

void FadeOut(StereoBus& mix, long from, long to) {
    const long end = static_cast<long>(mix.frames());
    for (long i = std::max(from, 0L); i < end; ++i) {
        // t is clamped to 1, so the raised cosine reaches 0 at to and every later frame stays
        // silent; halfway the gain is 0.5.
        const double t = std::min(1.0, static_cast<double>(i - from) / (to - from));
        const float gain = static_cast<float>(0.5 * (1 + std::cos(std::numbers::pi * t)));
        mix.left()[i] *= gain;
        mix.right()[i] *= gain;
    }
}

// Takes out the offset that the kicks' and booms' first swings leave behind.
void BlockDc(std::vector<float>& track) {
    const float pole =
        static_cast<float>(std::exp(-2 * std::numbers::pi * 20 / score::SAMPLE_RATE));
    float last_in = 0, last_out = 0;
    for (float& sample : track) {
        // A one-pole high-pass with its corner near 20 Hz: output = pole·(last output + input −
        // last input).
        last_out = pole * (last_out + sample - last_in);
        last_in = sample;
        sample = last_out;
    }
}

void Normalise(StereoBus& mix, float full_scale) {
    float peak = 0;
    for (size_t i = 0; i < mix.frames(); ++i)
        peak = std::max({peak, std::fabs(mix.left()[i]), std::fabs(mix.right()[i])});
    // A silent mix is left as it is rather than divided by a zero peak; otherwise a peak of 2.0
    // with full_scale 0.89 gives gain 0.445.
    if (peak <= 0) return;
    const float gain = full_scale / peak;
    for (size_t i = 0; i < mix.frames(); ++i) {
        mix.left()[i] *= gain;
        mix.right()[i] *= gain;
    }
}

} // namespace

Mixer::Mixer(size_t frames, long echo_delay)
    : dry(frames), pumped(frames), hall(frames), echo(frames), echo_delay_(echo_delay) {}

std::vector<float> Mixer::DuckCurve() const {
    std::vector<float> curve(dry.frames(), 1.0f);
    const long length = std::lround(DUCK_LENGTH * score::SAMPLE_RATE);
    for (const auto& [frame, depth] : ducks_) {
        for (long i = 0; i < length; ++i) {
            const long at = frame + i;
            if (!dry.Contains(at)) continue;
            const double t = static_cast<double>(i) / score::SAMPLE_RATE;
            // The dip rises linearly to full depth over 3 ms, then decays with a 0.12 s time
            // constant, leaving about 0.7% at 0.6 s.
            const double dip =
                t < DUCK_ATTACK ? t / DUCK_ATTACK : std::exp(-(t - DUCK_ATTACK) / DUCK_RECOVERY);
            // Overlapping ducks take the deepest dip rather than multiplying; depth 0.6 bottoms at
            // 0.4.
            curve[at] = std::min(curve[at], static_cast<float>(1 - depth * dip));
        }
    }
    return curve;
}

StereoBus Mixer::Master(long fade_start, long fade_end, float full_scale) const {
    StereoBus mix = dry;
    const std::vector<float> duck = DuckCurve();
    for (size_t i = 0; i < mix.frames(); ++i) {
        mix.left()[i] += pumped.left()[i] * duck[i];
        mix.right()[i] += pumped.right()[i] * duck[i];
    }
    const StereoBus repeats = Echo(echo_delay_, 0.42f, 3500).Process(echo);
    mix.Mix(repeats, ECHO_RETURN);
    StereoBus hall_send = hall;
    hall_send.Mix(repeats, ECHO_INTO_HALL);
    mix.Mix(Reverb(0.8f, 0.35f).Process(hall_send), HALL_RETURN);
    BlockDc(mix.left());
    BlockDc(mix.right());
    FadeOut(mix, fade_start, fade_end);
    Normalise(mix, full_scale);
    return mix;
}

} // namespace music
