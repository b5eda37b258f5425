// tmusic: the demo's soundtrack, decoded whole into memory at start, and the
// channel that plays a stretch of it, cued paused so the entry can start it on
// the exact frame the timeline's clock is reset.
#pragma once
#include <memory>
#include <string>

#include "vantor.h"

class tmusic {
  public:
    AudioSamplePtr sample;
    ChannelPtr canal;
    float in = 0;

    // Decodes the whole file; stops the program with a message naming it when it cannot.
    static std::unique_ptr<tmusic> Load(const std::string& path);
    void stop();
    // Cues the stretch from start to end (ticks; end 0 = the end of the track), paused.
    // A start beyond the end of the track ends the program.
    void Play(float start, float end);
    float position();
    int GetLength();
};
