// telvar.ogg, the demo's music as the media generator makes it: its format and
// length, kicks and crashes landing on the demo's event ticks as the loudest
// attacks of the piece. (That every run makes the same bytes is a media test.)
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int TICKS_PER_SECOND = 30;
constexpr long SHORTEST_TICKS = 1450;
constexpr double TOLERANCE = 0.020; // seconds between a tick and its onset

// The demo's kick and crash ticks, copied here so the test does not trust the
// generator's own score.
constexpr int POW[] = {448, 461,  474,  488,  503,  517,  530,  544,  558,  572, 586, 599, 613,
                       627, 641,  655,  670,  683,  697,  710,  725,  738,  752, 766, 780, 794,
                       808, 821,  835,  849,  863,  876,  891,  905,  919,  933, 946, 960, 974,
                       987, 1002, 1015, 1030, 1043, 1057, 1071, 1085, 1099, 1113};
constexpr int CRASH[] = {129, 155, 184, 212, 240, 268, 295, 323,  351,  378,  406, 426, 440,
                         461, 489, 517, 544, 572, 601, 627, 656,  683,  711,  738, 766, 794,
                         822, 849, 877, 902, 933, 962, 988, 1016, 1044, 1070, 1098};

const std::string MUSIC = std::string(VANTOR_MEDIA_DIR) + "/telvar.ogg";

struct Track {
    int channels = 0;
    long hertz = 0;
    long frames = 0;
    std::vector<float> mono; // left and right summed
};

Track Decode(const std::string& path) {
    Track track;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return track;
    const vorbis_info* info = ov_info(&file, -1);
    track.channels = info->channels;
    track.hertz = info->rate;
    track.frames = static_cast<long>(ov_pcm_total(&file, -1));
    float** pcm = nullptr;
    int section = 0;
    long got;
    while ((got = ov_read_float(&file, &pcm, 4096, &section)) > 0) {
        for (long i = 0; i < got; ++i) {
            float sum = 0;
            for (int c = 0; c < track.channels; ++c)
                sum += pcm[c][i];
            track.mono.push_back(sum);
        }
    }
    ov_clear(&file);
    return track;
}

struct Onset {
    double seconds;
    double strength;
};

// An energy-flux onset detector. The mix is first high-passed at 100 Hz (two
// one-pole stages): attacks are heard in the mids and highs, and a sub-bass
// wave alone makes the energy of short windows wobble. The flux at each hop is
// the rise in energy from the window before it to the window after it; an
// onset is a flux peak that tops its neighbours within three hops and reaches
// a twentieth of the piece's loudest (smaller peaks are the flicker of noise).
std::vector<Onset> DetectOnsets(const std::vector<float>& mono, long hertz) {
    constexpr size_t HOP = 128, WINDOW = 512, REACH = 3;
    const double pole = std::exp(-2 * std::numbers::pi * 100.0 / hertz);
    std::vector<double> energy_sum(mono.size() + 1, 0.0);
    double in1 = 0, out1 = 0, out2 = 0;
    for (size_t i = 0; i < mono.size(); ++i) {
        const double stage1 = pole * (out1 + mono[i] - in1);
        const double stage2 = pole * (out2 + stage1 - out1);
        in1 = mono[i];
        out1 = stage1;
        out2 = stage2;
        energy_sum[i + 1] = energy_sum[i] + stage2 * stage2;
    }
    std::vector<double> flux;
    for (size_t at = WINDOW; at + WINDOW <= mono.size(); at += HOP) {
        const double after = energy_sum[at + WINDOW] - energy_sum[at];
        const double before = energy_sum[at] - energy_sum[at - WINDOW];
        flux.push_back(std::max(0.0, after - before));
    }
    const double floor = 0.05 * *std::max_element(flux.begin(), flux.end());
    std::vector<Onset> onsets;
    for (size_t k = REACH; k + REACH < flux.size(); ++k) {
        const auto near = flux.begin() + static_cast<long>(k);
        if (flux[k] < floor || flux[k] < *std::max_element(near - REACH, near + REACH + 1))
            continue;
        onsets.push_back({static_cast<double>(WINDOW + k * HOP) / hertz, flux[k]});
    }
    return onsets;
}

std::vector<double> EventSeconds() {
    std::set<int> ticks(std::begin(POW), std::end(POW));
    ticks.insert(std::begin(CRASH), std::end(CRASH));
    std::vector<double> seconds;
    for (int tick : ticks)
        seconds.push_back(static_cast<double>(tick) / TICKS_PER_SECOND);
    return seconds;
}

bool NearAnEvent(double seconds, const std::vector<double>& events) {
    return std::any_of(events.begin(), events.end(),
                       [&](double event) { return std::fabs(seconds - event) <= TOLERANCE; });
}

// Decoded once for all the tests that listen to it.
const Track& Music() {
    static const Track track = Decode(MUSIC);
    return track;
}

TEST(MusicTest, DecodesToStereoAt44100HertzForTheWholeShow) {
    const Track& track = Music();
    ASSERT_EQ(track.channels, 2) << MUSIC;
    EXPECT_EQ(track.hertz, 44100);
    EXPECT_GE(track.frames, SHORTEST_TICKS * 44100 / TICKS_PER_SECOND);
    EXPECT_EQ(static_cast<long>(track.mono.size()), track.frames);
}

TEST(MusicTest, KicksAndCrashesAreTheLoudestOnsetsAndLandOnTheirTicks) {
    const Track& track = Music();
    ASSERT_EQ(track.channels, 2) << MUSIC;
    const std::vector<Onset> onsets = DetectOnsets(track.mono, track.hertz);
    const std::vector<double> events = EventSeconds();

    double weakest_event = INFINITY;
    std::string missing;
    for (double event : events) {
        double strongest = 0;
        for (const Onset& onset : onsets)
            if (std::fabs(onset.seconds - event) <= TOLERANCE)
                strongest = std::max(strongest, onset.strength);
        if (strongest == 0) missing += " " + std::to_string(std::lround(event * TICKS_PER_SECOND));
        weakest_event = std::min(weakest_event, strongest);
    }
    ASSERT_EQ(missing, "") << "no onset within 20 ms of these ticks";

    std::string louder;
    for (const Onset& onset : onsets)
        if (!NearAnEvent(onset.seconds, events) && onset.strength >= weakest_event)
            louder += " " + std::to_string(std::lround(onset.seconds * TICKS_PER_SECOND));
    EXPECT_EQ(louder, "") << "onsets away from the kicks and crashes, at these ticks, are as loud "
                             "as the weakest of them";
}

} // namespace
