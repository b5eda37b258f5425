#include "music_arrangement.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "music_drums.h"
#include "music_score.h"
#include "music_tones.h"

namespace music {

namespace {

constexpr double SONG_START = -32; // the intro's first downbeat, just after tick 0
constexpr double BREAKDOWN = 48;   // the last kick, then booms only
constexpr int BEATS_PER_BAR = 4;
constexpr int INTRO_CRASHES = 11; // the crashes on the intro's backbeat

// A minor, one chord a bar: Am, F, C, G.
struct Chord {
    int bass;
    std::array<int, 3> pad;
};
constexpr Chord PROGRESSION[] = {
    {33, {57, 60, 64}}, {29, {57, 60, 65}}, {36, {55, 60, 64}}, {31, {55, 59, 62}}};
constexpr int PROGRESSION_BARS = 4;

// The bell melody over the four bars, by beat within them. The demo's text
// pops fall near these places; each takes the note of the nearest one.
struct MelodyNote {
    double place;
    int note;
};
constexpr MelodyNote MELODY[] = {{0, 81},     {2, 76},  {2.5, 79}, {4, 81},    {6, 84},
                                 {6.5, 81},   {8, 79},  {10, 76},  {10.5, 79}, {12, 86},
                                 {13.67, 84}, {14, 79}, {14.4, 83}};
constexpr double MELODY_BEATS = PROGRESSION_BARS * BEATS_PER_BAR;

long TickFrame(int tick) { return static_cast<long>(tick) * score::FRAMES_PER_TICK; }

int BarOf(double beat) { return static_cast<int>(std::floor((beat - SONG_START) / BEATS_PER_BAR)); }
double BarStart(int bar) { return SONG_START + bar * BEATS_PER_BAR; }
const Chord& ChordOf(int bar) { return PROGRESSION[bar % PROGRESSION_BARS]; }

int MelodyNoteAt(double beat) {
    const double place = std::fmod(beat - SONG_START, MELODY_BEATS);
    const MelodyNote* nearest = &MELODY[0];
    double best = MELODY_BEATS;
    for (const MelodyNote& candidate : MELODY) {
        const double gap = std::fabs(place - candidate.place);
        const double distance = std::min(gap, MELODY_BEATS - gap);
        if (distance < best) {
            best = distance;
            nearest = &candidate;
        }
    }
    return nearest->note;
}

void PlayEvents(Mixer& mixer, const TempoMap& tempo) {
    for (int tick : score::crash)
        PlayCrash(mixer, TickFrame(tick), 0.8f);
    for (int tick : score::pow)
        PlayKick(mixer, TickFrame(tick), 0.9f);
    for (int tick : score::poum)
        PlayBoom(mixer, TickFrame(tick), 0.7f);
    float pan = 0.25f;
    for (int tick : score::boing) {
        PlayBell(mixer, TickFrame(tick), MelodyNoteAt(tempo.Beat(tick)), 0.24f, pan);
        pan = -pan;
    }
}

// The bar's chord on the pad, held to the end of the bar or to the frame until.
void PlayChord(Mixer& mixer, const TempoMap& tempo, int bar, float gain, const PadTone& tone,
               long until = LONG_MAX) {
    const long from = tempo.Frame(BarStart(bar));
    const long to = std::min(tempo.Frame(BarStart(bar + 1)), until);
    for (int note : ChordOf(bar).pad)
        PlayPad(mixer, from, to, note, gain, tone);
}

// Quiet: a pad opening up bar by bar, a low drone, soft hats, and a riser into the drop.
void PlayIntro(Mixer& mixer, const TempoMap& tempo) {
    const int bars = BarOf(0);
    for (int bar = 0; bar < bars; ++bar) {
        const PadTone tone{350 * std::pow(2.0, 0.4 * bar), 350 * std::pow(2.0, 0.4 * (bar + 1)),
                           bar == 0 ? 1.0 : 0.05, 0.2};
        PlayChord(mixer, tempo, bar, 0.1f, tone);
        if (bar < bars / 2) continue;
        const long from = tempo.Frame(BarStart(bar)), to = tempo.Frame(BarStart(bar + 1));
        PlayBass(mixer, from, to, ChordOf(bar).bass, 0.12f, {150, 100, 0.5});
        for (int beat = 0; beat < BEATS_PER_BAR; ++beat)
            PlayHat(mixer, tempo.Frame(BarStart(bar) + beat + 0.5), 0.05f, 0.04, 0.2f);
    }
    PlayRiser(mixer, tempo.Frame(-8), tempo.Frame(0), 0.12f);
}

// The rolling bass plays the three sixteenths after each kick: root, octave, root.
void PlayRollingBass(Mixer& mixer, const TempoMap& tempo, double beat, int root) {
    constexpr int OFFSETS[] = {0, 12, 0};
    for (int sixteenth = 1; sixteenth < 4; ++sixteenth) {
        const double at = beat + sixteenth / 4.0;
        PlayBass(mixer, tempo.Frame(at), tempo.Frame(at + 0.2), root + OFFSETS[sixteenth - 1],
                 0.28f, {250, 1400, 0.06});
    }
}

// A sixteenth-note arpeggio of the chord, an octave above the pad.
void PlayArpeggio(Mixer& mixer, const TempoMap& tempo, double beat, const Chord& chord,
                  float gain) {
    constexpr int ORDER[] = {0, 1, 2, 1};
    for (int sixteenth = 0; sixteenth < 4; ++sixteenth) {
        const int note = chord.pad[ORDER[sixteenth]] + 12;
        PlayPluck(mixer, tempo.Frame(beat + sixteenth / 4.0), note, gain,
                  sixteenth % 2 ? 0.4f : -0.4f);
    }
}

// The main groove under the walking cubes: rolling bass, pumping pad, hats,
// and from the second pass an arpeggio.
void PlayGroove(Mixer& mixer, const TempoMap& tempo) {
    for (int bar = BarOf(0); bar < BarOf(BREAKDOWN); ++bar) {
        PlayChord(mixer, tempo, bar, 0.09f, {1800, 2600, 0.02, 0.25});
        for (int step = 0; step < BEATS_PER_BAR; ++step) {
            const double beat = BarStart(bar) + step;
            PlayRollingBass(mixer, tempo, beat, ChordOf(bar).bass);
            PlayHat(mixer, tempo.Frame(beat + 0.5), 0.18f, 0.07, 0.2f);
            PlayHat(mixer, tempo.Frame(beat + 0.25), 0.07f, 0.02, -0.3f);
            PlayHat(mixer, tempo.Frame(beat + 0.75), 0.07f, 0.02, -0.3f);
            if (beat >= 16) PlayArpeggio(mixer, tempo, beat, ChordOf(bar), 0.07f);
        }
    }
}

// Booms on each bar over held bass and pad, the arpeggio carrying on, until the
// last view of the tunnel.
void PlayBreakdown(Mixer& mixer, const TempoMap& tempo) {
    const double end = tempo.Beat(score::OUTRO_START);
    const long outro = TickFrame(score::OUTRO_START);
    for (int bar = BarOf(BREAKDOWN); BarStart(bar) < end; ++bar) {
        PlayChord(mixer, tempo, bar, 0.11f, {1500, 900, 0.3, 0.4}, outro);
        const long from = tempo.Frame(BarStart(bar));
        const long to = std::min(tempo.Frame(BarStart(bar + 1)), outro);
        PlayBass(mixer, from, to, ChordOf(bar).bass, 0.25f, {180, 600, 0.3});
        for (int step = 0; step < BEATS_PER_BAR; ++step) {
            const double beat = BarStart(bar) + step;
            if (beat >= end) break;
            PlayArpeggio(mixer, tempo, beat, ChordOf(bar), 0.08f);
            PlayHat(mixer, tempo.Frame(beat + 0.5), 0.04f, 0.02, 0.3f);
        }
    }
}

// The last chord, A minor with a ninth, swelling in and held into the fade,
// under a falling bell line, one bell a beat, that has rung before the fade.
void PlayOutro(Mixer& mixer, const TempoMap& tempo) {
    const long from = TickFrame(score::OUTRO_START), to = TickFrame(score::SONG_END);
    for (int note : {45, 57, 60, 64, 71})
        PlayPad(mixer, from, to, note, 0.1f, {2200, 500, 1.2, 1.0});
    PlayBass(mixer, from, to, 33, 0.2f, {150, 300, 0.5});
    constexpr int BELLS[] = {81, 76, 84, 83, 81};
    const double first = std::ceil(tempo.Beat(score::OUTRO_START));
    float gain = 0.18f;
    for (int i = 0; i < 5; ++i, gain *= 0.85f)
        PlayBell(mixer, tempo.Frame(first + i), BELLS[i], gain, i % 2 ? 0.3f : -0.3f);
}

} // namespace

TempoMap SongTempo() {
    std::vector<TempoMap::Anchor> anchors;
    for (int i = 0; i < INTRO_CRASHES; ++i)
        anchors.push_back({-23.0 + 2 * i, static_cast<double>(score::crash[i])});
    for (size_t i = 0; i < score::pow.size(); ++i)
        anchors.push_back({static_cast<double>(i), static_cast<double>(score::pow[i])});
    return TempoMap(std::move(anchors));
}

void ArrangeSong(Mixer& mixer, const TempoMap& tempo) {
    PlayEvents(mixer, tempo);
    PlayIntro(mixer, tempo);
    PlayGroove(mixer, tempo);
    PlayBreakdown(mixer, tempo);
    PlayOutro(mixer, tempo);
}

} // namespace music
