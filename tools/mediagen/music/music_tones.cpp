/*
 * Renders pitched notes sample by sample into the mixer's buses, each note a loop over its own
 * frames added from its start frame on. Bell and pluck have fixed lengths; bass and pad hold from
 * one frame to another and then run on for their release. Filters are retuned only every
 * RETUNE_EVERY frames rather than on every sample. The buses a voice feeds set how much echo, hall
 * and pumping it gets.
 */
#include "music_tones.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "music_envelope.h"
#include "music_filter.h"
#include "music_oscillator.h"
#include "music_score.h"

namespace music {

namespace {

// There are 1200 cents to the octave, so Cents(7) is about 1.004.
double Cents(double cents) { return std::pow(2.0, cents / 1200); }

} // namespace

// Twelve notes to the octave around 69 = 440 Hz: note 81 gives 880 Hz, note 60 about 261.6 Hz.
double NoteHertz(int note) { return 440 * std::pow(2.0, (note - 69) / 12.0); }

void PlayBell(Mixer& mixer, long at, int note, float gain, float pan) {
    const double hertz = NoteHertz(note);
    const Pan place(pan);
    const double length = 2.4;
    // Phases accumulate in radians per sample; metal runs at 3.5 times the carrier, which gives
    // the bell its inharmonic partial.
    double carrier = 0, metal = 0;
    for (long i = 0; i < Frames(length); ++i) {
        const double t = Seconds(i);
        carrier += TWO_PI * hertz / score::SAMPLE_RATE;
        metal += TWO_PI * 3.5 * hertz / score::SAMPLE_RATE;
        // The self-modulation index falls from 1.9 towards 0.3 with a 0.25 s time constant, and
        // the strike index dies away faster, in 0.12 s, so the attack is the brightest part.
        const double brightness = 0.3 + 1.6 * std::exp(-t / 0.25);
        const double strike = 1.2 * std::exp(-t / 0.12);
        const double phase = carrier + brightness * std::sin(carrier) + strike * std::sin(metal);
        const double level = Attack(t, 0.002) * std::exp(-t / 0.55) * Tail(t, length);
        const float sample = static_cast<float>(std::sin(phase) * level) * gain;
        // The dry bus gets the full note, the echo 0.6 of it and the hall 0.3.
        mixer.dry.Add(at + i, sample, place);
        mixer.echo.Add(at + i, sample * 0.6f, place);
        mixer.hall.Add(at + i, sample * 0.3f, place);
    }
}

void PlayPluck(Mixer& mixer, long at, int note, float gain, float pan) {
    const double hertz = NoteHertz(note);
    const Pan place(pan);
    const double detuned = hertz * Cents(7);
    Oscillator saw(Oscillator::Shape::Saw), square(Oscillator::Shape::Square, 0.25);
    Filter filter(4000, 1.5);
    const double length = 0.5;
    for (long i = 0; i < Frames(length); ++i) {
        const double t = Seconds(i);
        // The cutoff starts at 5200 Hz and falls towards 700 Hz; after 40 ms it is about 700 +
        // 4500 * 0.37 = 2356 Hz.
        if (i % RETUNE_EVERY == 0) filter.Tune(700 + 4500 * std::exp(-t / 0.04), 1.5);
        const float raw = saw.Next(hertz) + 0.5f * square.Next(detuned);
        const double level = Attack(t, 0.001) * std::exp(-t / 0.12) * Tail(t, length);
        const float sample = static_cast<float>(filter.Process(raw).low * level) * gain;
        // The pluck feeds the pumped bus and the echo only, with no hall send.
        mixer.pumped.Add(at + i, sample, place);
        mixer.echo.Add(at + i, sample * 0.5f, place);
    }
}

void PlayBass(Mixer& mixer, long from, long to, int note, float gain, const BassTone& tone) {
    const double hertz = NoteHertz(note);
    Oscillator saw(Oscillator::Shape::Saw), square(Oscillator::Shape::Square);
    Filter filter(tone.cutoff, 1.3);
    const double hold = Seconds(to - from);
    const double release = 0.01;
    // The loop runs 10 ms of release past to, so each note's tail spills over the frame where it
    // ends.
    for (long i = 0; i < to - from + Frames(release); ++i) {
        const double t = Seconds(i);
        if (i % RETUNE_EVERY == 0)
            filter.Tune(tone.cutoff + tone.sweep * std::exp(-t / tone.fall), 1.3);
        const float raw = saw.Next(hertz) + 0.6f * square.Next(hertz);
        const double level = Envelope(t, 0.002, hold, release);
        const float sample = static_cast<float>(filter.Process(raw).low * level) * gain;
        // The same sample goes to both channels, so the bass sits in the centre.
        mixer.pumped.Add(from + i, sample, sample);
    }
}

void PlayPad(Mixer& mixer, long from, long to, int note, float gain, const PadTone& tone) {
    const double hertz = NoteHertz(note);
    // Each saw starts at its own phase, so the notes of a chord do not start their cycles together.
    const double start = std::fmod(note * 0.137, 1.0);
    const double flat = hertz * Cents(-9), sharp = hertz * Cents(8);
    // The three saws also start 0.3 of a cycle apart from one another.
    Oscillator low(Oscillator::Shape::Saw, start), centre(Oscillator::Shape::Saw, start + 0.3),
        high(Oscillator::Shape::Saw, start + 0.6);
    Filter left_filter(tone.cutoff_from, 0.9), right_filter(tone.cutoff_from, 0.9);
    const double hold = Seconds(to - from);
    const long length = to - from + Frames(tone.release);
    for (long i = 0; i < length; ++i) {
        const double t = Seconds(i);
        if (i % RETUNE_EVERY == 0) {
            // glide runs from 0 to 1 over the hold and stays at 1 through the release; a
            // zero-length hold starts straight at cutoff_to, without dividing by zero.
            const double glide = hold > 0 ? std::min(1.0, t / hold) : 1.0;
            const double cutoff =
                tone.cutoff_from * std::pow(tone.cutoff_to / tone.cutoff_from, glide);
            left_filter.Tune(cutoff, 0.9);
            right_filter.Tune(cutoff, 0.9);
        }
        const float l = low.Next(flat), c = centre.Next(hertz), r = high.Next(sharp);
        const double level = Envelope(t, tone.attack, hold, tone.release) * gain;
        // The flat saw goes left, the sharp saw goes right, and half the centre saw goes to both
        // sides.
        const float left = static_cast<float>(left_filter.Process(l + 0.5f * c).low * level);
        const float right = static_cast<float>(right_filter.Process(r + 0.5f * c).low * level);
        mixer.pumped.Add(from + i, left, right);
        mixer.hall.Add(from + i, left * 0.35f, right * 0.35f);
    }
}

} // namespace music
