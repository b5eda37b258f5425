/*
 * Synthesises each drum hit frame by frame from t, its seconds since the strike, into the mixer's
 * dry track, and for cymbal and boom also the hall send. Each noise source is seeded from the
 * strike frame plus an offset that differs between voices, so a hit renders identically on every
 * run and two voices struck on one frame draw different noise. Kick and boom then queue a duck,
 * which Mixer::Master turns into the pumped track's dip.
 */
#include "music_drums.h"

#include <cmath>
#include <numbers>

#include "music_envelope.h"
#include "music_filter.h"
#include "music_noise.h"
#include "music_oscillator.h"
#include "music_score.h"

namespace music {

namespace {

// The six detuned square waves of an analogue cymbal, summed.
class Metal {
  public:
    // Averages the six squares, each stepped at its own fixed frequency with a staggered start
    // phase, into one metallic buzz.
    float Next() {
        float sum = 0;
        for (int i = 0; i < 6; ++i)
            sum += squares_[i].Next(HERTZ[i]);
        return sum / 6;
    }

  private:
    static constexpr double HERTZ[6] = {349, 517, 628, 888, 918, 1360};
    Oscillator squares_[6] = {
        Oscillator(Oscillator::Shape::Square, 0.0),  Oscillator(Oscillator::Shape::Square, 0.31),
        Oscillator(Oscillator::Shape::Square, 0.57), Oscillator(Oscillator::Shape::Square, 0.13),
        Oscillator(Oscillator::Shape::Square, 0.72), Oscillator(Oscillator::Shape::Square, 0.45)};
};

} // namespace

void PlayKick(Mixer& mixer, long at, float gain) {
    Noise click(static_cast<uint32_t>(at));
    Filter click_tone(3000, 0.7);
    const double length = 0.6;
    double phase = 0;
    for (long i = 0; i < Frames(length); ++i) {
        const double t = Seconds(i);
        // Phase is accumulated so the falling pitch stays continuous: 48 + 112·e^(−t/0.03) is 160
        // Hz at the strike, about 89 Hz after 30 ms, and settles toward 48 Hz.
        phase += TWO_PI * (48 + 112 * std::exp(-t / 0.03)) / score::SAMPLE_RATE;
        const double body =
            std::sin(phase) * Attack(t, 0.001) * std::exp(-t / 0.2) * Tail(t, length);
        const double snap = click_tone.Process(click.Next()).band * std::exp(-t / 0.004);
        // tanh soft-clips the drive, bounding the voice to ±gain before the same sample goes to
        // both sides.
        const float sample = static_cast<float>(std::tanh(1.5 * (body + 0.4 * snap))) * gain;
        mixer.dry.Add(at + i, sample, sample);
    }
    mixer.Duck(at, 0.6f);
}

void PlayCrash(Mixer& mixer, long at, float gain) {
    Noise left(static_cast<uint32_t>(at) + 1), right(static_cast<uint32_t>(at) + 2);
    Metal metal;
    Filter left_air(5500, 0.8), right_air(5500, 0.8), body(1200, 0.7);
    const double length = 2.5;
    double phase = 0;
    for (long i = 0; i < Frames(length); ++i) {
        const double t = Seconds(i);
        const float l = left.Next(), r = right.Next(), shimmer = 0.6f * metal.Next();
        // The cymbal: a bright splash falling into a long, quieter ring.
        const double ring = Attack(t, 0.0005) *
                            (0.65 * std::exp(-t / 0.07) + 0.14 * std::exp(-t / 0.7)) *
                            Tail(t, length);
        // Each side high-passes its own noise plus the shared metal, so the noise is wide while
        // the metal sits centred; ring is 0.79 at the strike and about 0.069 after half a second.
        const float cymbal_left = static_cast<float>(left_air.Process(l + shimmer).high * ring);
        const float cymbal_right = static_cast<float>(right_air.Process(r + shimmer).high * ring);
        // Under it a short snare crack in the middle, for the backbeat.
        phase += TWO_PI * 180 / score::SAMPLE_RATE;
        const double crack = Attack(t, 0.0005) * std::exp(-t / 0.07);
        // The crack mixes band-passed mono noise with a 180 Hz sine and is written equally to both
        // sides.
        const float snare = static_cast<float>(
            (1.6 * body.Process(0.5f * (l + r)).band + 0.5 * std::sin(phase)) * crack);
        mixer.dry.Add(at + i, (cymbal_left + snare) * gain, (cymbal_right + snare) * gain);
        // Only the cymbal, at 0.4, feeds the hall; the crack stays dry.
        mixer.hall.Add(at + i, cymbal_left * gain * 0.4f, cymbal_right * gain * 0.4f);
    }
}

void PlayBoom(Mixer& mixer, long at, float gain) {
    Noise rumble_source(static_cast<uint32_t>(at) + 3);
    Filter rumble(160, 0.9);
    const double length = 3.5;
    double phase = 0;
    for (long i = 0; i < Frames(length); ++i) {
        const double t = Seconds(i);
        // The pitch falls from 75 Hz at the strike toward 30 Hz with a 0.25 s time constant, and a
        // second harmonic at a quarter level is added.
        phase += TWO_PI * (30 + 45 * std::exp(-t / 0.25)) / score::SAMPLE_RATE;
        const double tone = std::sin(phase) + 0.25 * std::sin(2 * phase);
        const double noise = rumble.Process(rumble_source.Next()).low * std::exp(-t / 0.4);
        const double level = Attack(t, 0.025) * std::exp(-t / 1.1) * Tail(t, length);
        const float sample = static_cast<float>(std::tanh(1.2 * (tone + noise) * level)) * gain;
        mixer.dry.Add(at + i, sample, sample);
        mixer.hall.Add(at + i, sample * 0.3f, sample * 0.3f);
    }
    // Deeper than a kick's 0.6, so the pumped track bottoms at 0.2 under a boom.
    mixer.Duck(at, 0.8f);
}

void PlayHat(Mixer& mixer, long at, float gain, double decay, float pan) {
    Noise source(static_cast<uint32_t>(at) + 4);
    Filter air(8000, 0.9);
    const Pan place(pan);
    // The hit runs for six time constants, when exp(−6) leaves about 0.25% of the level; decay
    // 0.07 gives 0.42 s.
    for (long i = 0; i < Frames(decay * 6); ++i) {
        const double t = Seconds(i);
        const double level = Attack(t, 0.0003) * std::exp(-t / decay);
        const float sample = static_cast<float>(air.Process(source.Next()).high * level) * gain;
        mixer.dry.Add(at + i, sample, place);
    }
}

void PlayRiser(Mixer& mixer, long from, long to, float gain) {
    Noise left(static_cast<uint32_t>(from) + 5), right(static_cast<uint32_t>(from) + 6);
    Filter left_band(300, 2.0), right_band(300, 2.0);
    const long length = to - from;
    for (long i = 0; i < length; ++i) {
        const double progress = static_cast<double>(i) / length;
        // The band-pass is retuned only every RETUNE_EVERY frames, sweeping exponentially from 300
        // Hz to 7 kHz; halfway the cutoff is about 1.45 kHz.
        if (i % RETUNE_EVERY == 0) {
            const double cutoff = 300 * std::pow(7000.0 / 300, progress);
            left_band.Tune(cutoff, 2.0);
            right_band.Tune(cutoff, 2.0);
        }
        // Level grows as progress squared, 0.25 at halfway, and Tail brings it to zero over the
        // last 20 ms before to.
        const double level = progress * progress * Tail(Seconds(i), Seconds(length)) * gain;
        mixer.dry.Add(from + i, static_cast<float>(left_band.Process(left.Next()).band * level),
                      static_cast<float>(right_band.Process(right.Next()).band * level));
    }
}

} // namespace music
