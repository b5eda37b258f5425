// The score telvar.ogg is composed to: the demo's event ticks (30 ticks a
// second, counted from the first sample) and the song's fixed sizes. The demo
// keeps its own copy of the ticks; these are the composer's.
#pragma once
#include <array>

namespace music::score {

constexpr int SAMPLE_RATE = 44100;
constexpr int TICK_RATE = 30;
constexpr int FRAMES_PER_TICK = SAMPLE_RATE / TICK_RATE;

constexpr int INTRO_END = 448;    // the drop: the walking cubes start
constexpr int OUTRO_START = 1304; // the last view of the tunnel
constexpr int FADE_START = 1360;  // the outro fades out from here...
constexpr int FADE_END = 1394;    // ...to silence, a little before the demo exits at 1400
constexpr int SONG_END = 1500;    // the file runs on in silence past the exit

// A flash and flying text: a crash cymbal on the backbeat.
inline constexpr std::array crash{129, 155, 184, 212,  240,  268,  295, 323, 351, 378,
                                  406, 426, 440, 461,  489,  517,  544, 572, 601, 627,
                                  656, 683, 711, 738,  766,  794,  822, 849, 877, 902,
                                  933, 962, 988, 1016, 1044, 1070, 1098};
// A new text picture: a bell note of the melody.
inline constexpr std::array boing{
    119, 142, 149, 171, 197, 225, 252, 259, 280, 309, 315,  336,  364,  371,  392,  415, 425,
    446, 475, 482, 503, 530, 558, 586, 592, 614, 641, 647,  669,  697,  704,  724,  751, 779,
    808, 814, 835, 862, 868, 891, 919, 925, 945, 974, 1002, 1029, 1035, 1056, 1080, 1090};
// The picture bumps and the cubes step: a kick on every beat.
inline constexpr std::array pow{
    448, 461, 474, 488, 503, 517, 530,  544,  558,  572,  586,  599,  613,  627,  641, 655, 670,
    683, 697, 710, 725, 738, 752, 766,  780,  794,  808,  821,  835,  849,  863,  876, 891, 905,
    919, 933, 946, 960, 974, 987, 1002, 1015, 1030, 1043, 1057, 1071, 1085, 1099, 1113};
// The ball is kicked: a deep boom on each bar of the breakdown.
inline constexpr std::array poum{1110, 1165, 1219, 1276};

} // namespace music::score
