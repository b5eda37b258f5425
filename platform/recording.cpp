// The run's session: live, recording or replaying. It sits where the platform
// hands outside input to the program (the input events and the clock readings),
// so neither the engine nor the program knows a recording is made or replayed.
// Frames end at each Flip, where a recording writes the frame and a replay checks
// the program's state and hands over the next frame's events.
#include "platform/recording.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/clock_hooks.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/input_events.h"
#include "platform/random.h"
#include "platform/session.h"

namespace {

enum class Mode { Live, Recording, Replaying };

struct Recorder {
    std::unique_ptr<RecordingWriter> writer;
    RecordedFrame frame;                 // the frame under way
    std::optional<std::string> back_end; // the last one written
};

struct Replayer {
    std::string path;
    Recording recording;
    std::size_t frame = 0;        // the frame under way
    std::size_t next_reading = 0; // its next clock reading
    ClockReading last_reading;    // given again when the recording has none left
    bool then_live = false;       // at the end, hand back to the devices
    bool ended = false;
    bool diverged = false;
};

struct Session {
    Mode mode = Mode::Live;
    Recorder recorder;
    Replayer replayer;
    std::function<std::uint32_t()> state_checksum;
    bool frame_hook_added = false;
    // After a replay hands back, live readings are moved on from where it left off.
    std::optional<std::int64_t> live_offset;
    bool handed_back = false;
};

Session& TheSession() {
    static Session session;
    return session;
}

const char* BackEndName(DisplayContext context) {
    switch (context) {
    case DisplayContext::Core33:
        return "shaders";
    case DisplayContext::ES30:
        return "gles";
    default:
        return "fixed";
    }
}

std::optional<DisplayContext> BackEndNamed(const std::string& name) {
    for (auto context :
         {DisplayContext::FixedFunction, DisplayContext::Core33, DisplayContext::ES30})
        if (name == BackEndName(context)) return context;
    return std::nullopt;
}

std::optional<std::uint32_t> StateChecksum() {
    const Session& session = TheSession();
    if (!session.state_checksum) return std::nullopt;
    return session.state_checksum();
}

// ---- Recording ----

void WriteFrame(Recorder& recorder) {
    recorder.frame.state = StateChecksum();
    if (GraphicsOpen()) {
        const std::string back_end = BackEndName(OpenDisplayContext());
        if (recorder.back_end != back_end) recorder.frame.back_end = recorder.back_end = back_end;
    }
    recorder.writer->Write(recorder.frame);
}

// The events that came during this frame are the next frame's.
void EndRecordedFrame(Session& session) {
    Recorder& recorder = session.recorder;
    WriteFrame(recorder);
    if (recorder.writer->Failed()) {
        StopRecording();
        return;
    }
    recorder.frame = RecordedFrame{};
    recorder.frame.events = TakeDeviceEvents();
    for (const InputEvent& event : recorder.frame.events)
        ApplyInputEvent(event);
}

// ---- Replaying ----

void CheckState(Replayer& replayer) {
    const auto& recorded = replayer.recording.frames[replayer.frame].state;
    const auto now = StateChecksum();
    if (replayer.diverged || !recorded || !now || *recorded == *now) return;
    replayer.diverged = true;
    std::fprintf(stderr,
                 "Replay of %s: the program's state differs from the recording's from frame %zu "
                 "on\n",
                 replayer.path.c_str(), replayer.frame);
}

// A recorded window size is given to the window too, so the picture has that size.
void ApplyReplayedEvent(const InputEvent& event) {
    SDL_Window* window = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr;
    if (event.kind == InputKind::WindowSize && window && event.a > 0 && event.b > 0)
        SDL_SetWindowSize(window, event.a, event.b);
    ApplyInputEvent(event);
}

// The devices are still drained, so the window stays responsive; only its close
// button (or a signal) is heard, which ends the replay as it would end the program.
void DropDeviceEvents() {
    for (const InputEvent& event : TakeDeviceEvents())
        if (event.kind == InputKind::Quit) ApplyInputEvent(event);
}

void HandBack(Session& session) {
    session.mode = Mode::Live;
    session.handed_back = true;
    std::fprintf(stderr, "Replay of %s ended at frame %zu: the devices take over\n",
                 session.replayer.path.c_str(), session.replayer.frame);
}

void EndReplay(Session& session) {
    Replayer& replayer = session.replayer;
    replayer.ended = true;
    if (replayer.then_live) {
        HandBack(session);
        return;
    }
    RequestQuit();
}

void BeginReplayedFrame(Replayer& replayer) {
    replayer.next_reading = 0;
    for (const InputEvent& event : replayer.recording.frames[replayer.frame].events)
        ApplyReplayedEvent(event);
}

void EndReplayedFrame(Session& session) {
    Replayer& replayer = session.replayer;
    DropDeviceEvents();
    if (replayer.ended) return;
    CheckState(replayer);
    if (++replayer.frame < replayer.recording.frames.size()) {
        BeginReplayedFrame(replayer);
        return;
    }
    EndReplay(session);
}

ClockReading ReplayedReading(Replayer& replayer) {
    if (replayer.ended) return replayer.last_reading;
    const auto& readings = replayer.recording.frames[replayer.frame].readings;
    if (replayer.next_reading < readings.size())
        replayer.last_reading = readings[replayer.next_reading++];
    return replayer.last_reading;
}

// Live time after a replay goes on from the last replayed reading, never back.
ClockReading MovedOnReading(Session& session, ClockReading live) {
    if (!session.live_offset) {
        const double last_ms = ReadingMillis(session.replayer.last_reading);
        const double per_count = ReadingMillis({1, live.in_frames});
        session.live_offset =
            static_cast<std::int64_t>(std::ceil(last_ms / per_count)) - live.count;
    }
    return {live.count + *session.live_offset, live.in_frames};
}

void EndFrame() {
    Session& session = TheSession();
    if (session.mode == Mode::Recording) EndRecordedFrame(session);
    if (session.mode == Mode::Replaying) EndReplayedFrame(session);
}

void AddFrameHookOnce(Session& session) {
    if (std::exchange(session.frame_hook_added, true)) return;
    AddFrameHook(EndFrame);
}

// The back end the recording first drew with, unless the environment names one.
void ChooseRecordedBackEnd(const Recording& recording) {
    if (std::getenv("VANTOR_RENDERER")) return;
    for (const RecordedFrame& frame : recording.frames) {
        if (!frame.back_end) continue;
        if (auto context = BackEndNamed(*frame.back_end)) ChooseDisplayContext(*context);
        return;
    }
}

// A replay captured into a folder writes its sound there too, and runs on the
// virtual clock (the program reads the recorded time either way), so no frame waits.
void CaptureSoundOfReplay() {
    const char* dir = std::getenv("VANTOR_CAPTURE_DIR");
    if (!dir || !*dir) return;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    UseVirtualClock(true);
    CaptureAudio((std::filesystem::path(dir) / "audio.wav").string());
}

bool ThenLiveFromEnvironment() {
    const char* then = std::getenv("VANTOR_REPLAY_THEN");
    const std::string choice = then ? then : "";
    if (!choice.empty() && choice != "live" && choice != "quit")
        std::fprintf(stderr,
                     "VANTOR_REPLAY_THEN=%s is neither live nor quit; quitting at the end\n",
                     choice.c_str());
    return choice == "live";
}

// Reads the whole recording before the program runs: a damaged one stops the
// program with the reason, rather than part way through.
void StartReplay(const std::string& path) {
    Session& session = TheSession();
    Replayer& replayer = session.replayer;
    try {
        replayer.recording = ReadRecording(path);
    } catch (const RecordingError& error) {
        std::fprintf(stderr, "Cannot replay %s\n", error.what());
        std::exit(1);
    }
    replayer.path = path;
    if (replayer.recording.cut)
        std::fprintf(stderr,
                     "The recording %s ends inside frame %zu: replaying the frames before it\n",
                     path.c_str(), replayer.recording.frames.size());
    replayer.then_live = ThenLiveFromEnvironment();
    SeedRnd(static_cast<int>(replayer.recording.header.seed));
    ChooseRecordedBackEnd(replayer.recording);
    CaptureSoundOfReplay();
    session.mode = Mode::Replaying;
    AddFrameHookOnce(session);
    if (replayer.recording.frames.empty()) {
        EndReplay(session);
        return;
    }
    BeginReplayedFrame(replayer);
}

// Read before main, while the working directory is the one the program was started
// from, so relative paths are where their user meant.
bool StartFromEnvironment() {
    const char* replay = std::getenv("VANTOR_REPLAY");
    const char* record = std::getenv("VANTOR_RECORD");
    if (replay && *replay) {
        if (record && *record)
            std::fprintf(stderr, "VANTOR_RECORD is left aside while VANTOR_REPLAY replays\n");
        StartReplay(replay);
        return true;
    }
    return record && *record && RecordInput(record);
}

const bool started_from_environment = StartFromEnvironment();

} // namespace

bool InputHeldForFrames() { return TheSession().mode != Mode::Live; }

ClockReading PassClockReading(ClockReading live) {
    Session& session = TheSession();
    switch (session.mode) {
    case Mode::Recording:
        session.recorder.frame.readings.push_back(live);
        return live;
    case Mode::Replaying:
        return ReplayedReading(session.replayer);
    default:
        return session.handed_back ? MovedOnReading(session, live) : live;
    }
}

void InjectInput(const InputEvent& event) {
    Session& session = TheSession();
    if (session.mode == Mode::Replaying) return;
    if (session.mode == Mode::Recording) session.recorder.frame.events.push_back(event);
    ApplyInputEvent(event);
}

bool RecordInput(const std::string& path) {
    Session& session = TheSession();
    if (session.mode != Mode::Live) {
        std::fprintf(stderr, "RecordInput(%s): a recording or replay is already under way\n",
                     path.c_str());
        return false;
    }
    try {
        session.recorder.writer =
            std::make_unique<RecordingWriter>(path, RecordingHeader{RandomSeed()});
    } catch (const RecordingError& error) {
        std::fprintf(stderr, "Cannot record: %s\n", error.what());
        return false;
    }
    session.recorder.frame = RecordedFrame{};
    session.recorder.back_end.reset();
    session.mode = Mode::Recording;
    AddFrameHookOnce(session);
    static const bool stops_at_exit = std::atexit(StopRecording) == 0;
    (void)stops_at_exit;
    return true;
}

// The frame under way is kept too, without a state checksum (it has not ended):
// its events belong to the session, such as the Escape that ended it.
void StopRecording() {
    Session& session = TheSession();
    if (session.mode != Mode::Recording) return;
    session.recorder.writer->Write(session.recorder.frame);
    session.recorder = Recorder{};
    session.mode = Mode::Live;
}

void SetStateChecksum(std::function<std::uint32_t()> checksum) {
    TheSession().state_checksum = std::move(checksum);
}
