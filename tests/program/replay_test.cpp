// Recording a session of the collision walk played through the window system
// (xdotool holds keys and moves the pointer, as a player would), and replaying it:
// the replays draw the live run's frames exactly, on another back end within the
// capture bound; a replay that strays names its first differing frame; a broken
// recording stops the program with the reason; a cut one replays its whole frames.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "demo_run.h"
#include "frame_compare.h"
#include "platform/pixmap.h"
#include "platform/recording_file.h"

namespace {

// Every live session, replay and soak run starts this one example program, so frames captured from
// each can be compared with one another.
const std::string kWalk = std::string(VANTOR_BIN_DIR) + "/vantor-example-collision-walk";

struct Outcome {
    // Stays -1 when popen fails or the shell does not exit normally, for example when it ends on a
    // signal.
    int status = -1;
    std::string said; // standard output and error
};

// The command is wrapped in a subshell so that 2>&1 covers every part of a compound command,
// including a backgrounded program and the xdotool calls after it; the reads go on to end of file,
// and pclose then waits for the shell.
Outcome Shell(const std::string& command) {
    Outcome run;
    FILE* pipe = popen(("(" + command + ") 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.said.append(buffer, got);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The directory iterator gives no order, so the paths are sorted; zero-padded names such as
// frame-00002.png then sort in frame order. Files like audio.wav are skipped.
std::vector<std::filesystem::path> Frames(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> frames;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".png") frames.push_back(entry.path());
    std::sort(frames.begin(), frames.end());
    return frames;
}

std::string Contents(const std::filesystem::path& path) {
    // Reads the file as raw bytes, so PNGs compare exactly; a file that cannot be opened gives an
    // empty string.
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

// The walk played live, its input recorded and every frame captured: the pointer
// moves, Up is held while Left turns it, then Escape ends the session.
Outcome PlayLive(const std::filesystem::path& recording, const std::filesystem::path& frames) {
    // The program runs in the background, and xdotool waits for a window of that pid with that
    // title, focuses it and plays the script; %1 is the window found. Then wait passes the
    // program's status on as the shell's, and timeout ends a session that never quits.
    return Shell("VANTOR_CAPTURE_DIR='" + frames.string() + "' timeout 120 '" + kWalk +
                 "' --record '" + recording.string() +
                 "' & pid=$!; "
                 "xdotool search --sync --pid $pid --name 'collision walk' windowfocus --sync "
                 "mousemove --window %1 200 150 sleep 0.5 keydown Up sleep 1 "
                 "mousemove --window %1 600 420 keydown Left sleep 0.6 keyup Left "
                 "sleep 0.5 keyup Up mousemove --window %1 420 300 sleep 0.4 key Escape "
                 ">/dev/null; wait $pid");
}

// A replay with every frame captured into frames; environment is put before it.
Outcome Replay(const std::filesystem::path& recording, const std::filesystem::path& frames,
               const std::string& environment = "", int seconds_allowed = 120) {
    // With an empty environment, env gets only the replay and capture variables. The soak replay
    // passes a longer time limit than the 120 seconds used elsewhere.
    return Shell("env " + environment + " VANTOR_REPLAY='" + recording.string() +
                 "' VANTOR_CAPTURE_DIR='" + frames.string() + "' timeout " +
                 std::to_string(seconds_allowed) + " '" + kWalk + "'");
}

// Totals the events of one kind over every recorded frame.
int CountEvents(const Recording& recording, InputKind kind) {
    int count = 0;
    for (const RecordedFrame& frame : recording.frames)
        count +=
            static_cast<int>(std::count_if(frame.events.begin(), frame.events.end(),
                                           [&](const InputEvent& e) { return e.kind == kind; }));
    return count;
}

// Frames are paired by sorted position and compared byte for byte. A fatal failure here leaves
// only this helper; the calling test runs on.
void ExpectSameFrames(const std::filesystem::path& a, const std::filesystem::path& b) {
    const auto first = Frames(a), second = Frames(b);
    ASSERT_EQ(first.size(), second.size()) << a << " and " << b;
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(Contents(first[i]), Contents(second[i])) << "frame " << i << " differs";
}

// The recording with its frames changed by edit, written as a new file.
std::filesystem::path Rewritten(const std::filesystem::path& path, const std::string& name,
                                void (*edit)(Recording&)) {
    // The whole recording is read and edited in memory, then its header and frames are written in
    // order to a sibling file, so the shared session file stays as it was for the other tests.
    Recording recording = ReadRecording(path.string());
    edit(recording);
    const auto out = path.parent_path() / name;
    RecordingWriter writer(out.string(), recording.header);
    for (const RecordedFrame& frame : recording.frames)
        writer.Write(frame);
    return out;
}

// One live session, recorded once for every test.
class ReplayTest : public testing::Test {
  protected:
    // Driving a real window takes seconds, so one session serves the whole suite. Its result is
    // kept rather than asserted here so that each test can fail showing what the program said.
    static void SetUpTestSuite() {
        dir_ = FreshDir("replay");
        live_ = dir_ / "live";
        recording_ = dir_ / "session.vrec";
        const Outcome run = PlayLive(recording_, live_);
        live_status_ = run.status;
        live_said_ = run.said;
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }

    // A failed live session fails every test at its start, with the session's output attached.
    void SetUp() override { ASSERT_EQ(live_status_, 0) << live_said_; }

    // Static, so the suite-level setup and every test see the same paths.
    static inline std::filesystem::path dir_, live_, recording_;
    static inline int live_status_ = -1;
    static inline std::string live_said_;
};

TEST_F(ReplayTest, ASessionPlayedThroughTheWindowReplaysToItsFramesExactly) {
    const Recording recording = ReadRecording(recording_.string());
    // These counts show that xdotool's input reached the program and was recorded, not just that a
    // file was written.
    EXPECT_GE(CountEvents(recording, InputKind::KeyDown), 3) << "Up, Left and Escape";
    EXPECT_GE(CountEvents(recording, InputKind::MouseMove), 2);
    EXPECT_GT(Frames(live_).size(), 30u);

    const auto first = dir_ / "replay-1", second = dir_ / "replay-2";
    // Two replays are made so the test checks that a replay matches the live frames and also that
    // replays match each other.
    for (const auto& frames : {first, second}) {
        const Outcome run = Replay(recording_, frames);
        EXPECT_EQ(run.status, 0) << run.said;
        EXPECT_EQ(run.said.find("differs"), std::string::npos) << run.said;
    }
    ExpectSameFrames(live_, first);
    ExpectSameFrames(first, second);
    // A WAV header alone is 44 bytes, so a larger file holds samples.
    EXPECT_TRUE(std::filesystem::file_size(first / "audio.wav") > 44) << "the sound is written";
}

TEST_F(ReplayTest, OnAnotherBackEndTheFramesStayWithinTheCaptureBound) {
    const auto shaders = dir_ / "replay-shaders";
    const Outcome run = Replay(recording_, shaders, "VANTOR_RENDERER=shaders");
    ASSERT_EQ(run.status, 0) << run.said;
    EXPECT_EQ(run.said.find("differs"), std::string::npos) << run.said;
    const auto fixed_frames = Frames(live_), shader_frames = Frames(shaders);
    // Equal counts are needed first, since frames are paired by sorted index; every seventh pair
    // is then compared within the frame_compare bound.
    ASSERT_EQ(fixed_frames.size(), shader_frames.size());
    for (size_t i = 0; i < fixed_frames.size(); i += 7) {
        auto a = ConvertPixmap(LoadPixmap(fixed_frames[i].string()), PixelFormat::RGB888);
        auto b = ConvertPixmap(LoadPixmap(shader_frames[i].string()), PixelFormat::RGB888);
        const auto r = frame_compare::Compare(std::to_string(i), a, b);
        EXPECT_FALSE(frame_compare::Fails(r)) << "frame " << i << ": " << 100 * r.close_share
                                              << " % close, " << r.visible << " visibly different";
    }
}

TEST_F(ReplayTest, AReplayThatStraysNamesTheFirstFrameThatDiffers) {
    // Raising the stored state of frames 8 and 14 by one makes the replay's state disagree there.
    // The program must name only the first, so "frame 14" must not appear. at() throws if the
    // recording has fewer than 15 frames.
    const auto strayed = Rewritten(recording_, "strayed.vrec", [](Recording& recording) {
        recording.frames.at(8).state = *recording.frames.at(8).state + 1;
        recording.frames.at(14).state = *recording.frames.at(14).state + 1;
    });
    const Outcome run = Replay(strayed, dir_ / "strayed");
    EXPECT_EQ(run.status, 0) << run.said;
    EXPECT_NE(run.said.find("differs from the recording's from frame 8 on"), std::string::npos)
        << run.said;
    EXPECT_EQ(run.said.find("frame 14"), std::string::npos) << "said once: " << run.said;
}

// At the end of a recording the program is asked to quit, or handed to the devices.
TEST_F(ReplayTest, AtItsEndTheProgramQuitsOrGoesOnLive) {
    // Keeping the first 20 frames, a plain replay quits at its end with 20 frames captured. With
    // VANTOR_REPLAY_THEN=live the devices drive frames 20 to 29, and VANTOR_RUN_FRAMES=30 ends the
    // run.
    const auto first_20 = Rewritten(recording_, "first-20.vrec",
                                    [](Recording& recording) { recording.frames.resize(20); });
    const Outcome quit = Replay(first_20, dir_ / "quit");
    EXPECT_EQ(quit.status, 0) << quit.said;
    EXPECT_EQ(Frames(dir_ / "quit").size(), 20u);
    const Outcome live =
        Replay(first_20, dir_ / "then-live", "VANTOR_REPLAY_THEN=live VANTOR_RUN_FRAMES=30");
    EXPECT_EQ(live.status, 0) << live.said;
    EXPECT_NE(live.said.find("ended at frame 20: the devices take over"), std::string::npos)
        << live.said;
    EXPECT_EQ(Frames(dir_ / "then-live").size(), 30u);
}

TEST_F(ReplayTest, ABrokenRecordingStopsTheProgramAndACutOneReplaysItsWholeFrames) {
    const std::string bytes = Contents(recording_);
    const auto notes = dir_ / "notes.txt", cut = dir_ / "cut.vrec";
    std::ofstream(notes) << "not a recording\n";
    // Two thirds of the file, moved back off a frame's end if it falls on one.
    Recording kept;
    // kept.cut is set only when the file ends inside a frame. A prefix that ends exactly on a
    // frame boundary reads as a whole, shorter recording, so the size shrinks one byte at a time
    // until it falls inside a frame.
    for (size_t size = bytes.size() * 2 / 3; !kept.cut; --size) {
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, size);
        kept = ReadRecording(cut.string());
    }
    const size_t whole_frames = kept.frames.size();

    // A text file is refused with status 1, and the message names the file.
    const Outcome refused = Replay(notes, dir_ / "refused");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.said.find("Cannot replay " + notes.string() + ": not a Vantor recording"),
              std::string::npos)
        << refused.said;

    const Outcome shortened = Replay(cut, dir_ / "cut");
    EXPECT_EQ(shortened.status, 0) << shortened.said;
    // The broken frame's index equals the count of whole frames before it, and the cut replay must
    // capture exactly that many frames. Every tenth of them must match the live run's frame byte
    // for byte.
    EXPECT_NE(shortened.said.find("ends inside frame " + std::to_string(whole_frames)),
              std::string::npos)
        << shortened.said;
    const auto live_frames = Frames(live_), cut_frames = Frames(dir_ / "cut");
    ASSERT_EQ(cut_frames.size(), whole_frames);
    for (size_t i = 0; i < cut_frames.size(); i += 10)
        EXPECT_EQ(Contents(cut_frames[i]), Contents(live_frames[i])) << "frame " << i;
}

// Ten minutes of play on the virtual clock (36000 frames), the arrows and the pointer
// driven all along, replayed: every 600th frame is the live run's, and no frame's
// state differs. Run by the replay_soak test only.
TEST(ReplaySoakTest, DISABLED_TenMinutesOfPlayReplayToTheSameFrames) {
    const auto dir = FreshDir("replay-soak");
    const auto recording = dir / "session.vrec", live = dir / "live", replay = dir / "replay";
    // Each turn of the shell loop holds Up, Left, Up or Right in rotation, for 0.1 to 0.7 seconds.
    // It moves the pointer to x from 20 to 779 and y from 20 to 579, then releases the key. The
    // loop stops once kill -0 finds the program gone.
    const Outcome played =
        Shell("VANTOR_RUN_FRAMES=36000 VANTOR_CAPTURE_EVERY=600 VANTOR_CAPTURE_DIR='" +
              live.string() + "' '" + kWalk + "' --record '" + recording.string() +
              "' & pid=$!; "
              "w=$(xdotool search --sync --pid $pid --name 'collision walk' | head -n 1); "
              "xdotool windowfocus --sync $w; i=0; "
              "while kill -0 $pid 2>/dev/null; do "
              "  case $((i % 4)) in 0) k=Up;; 1) k=Left;; 2) k=Up;; *) k=Right;; esac; "
              "  xdotool keydown $k sleep 0.$((i % 7 + 1)) "
              "    mousemove --window $w $((i * 37 % 760 + 20)) $((i * 53 % 560 + 20)) keyup $k; "
              "  i=$((i + 1)); "
              "done >/dev/null 2>&1; wait $pid");
    ASSERT_EQ(played.status, 0) << played.said;
    const Recording session = ReadRecording(recording.string());
    ASSERT_EQ(session.frames.size(), 36001u) << "and the frame the scripted Escape ended";
    // The bytes for each minute are the file size divided by the ten minutes played.
    std::printf("Ten minutes recorded: %ju bytes, %ju a minute, %d key presses\n",
                static_cast<std::uintmax_t>(std::filesystem::file_size(recording)),
                static_cast<std::uintmax_t>(std::filesystem::file_size(recording) / 10),
                CountEvents(session, InputKind::KeyDown));

    const Outcome replayed = Replay(recording, replay, "VANTOR_CAPTURE_EVERY=600", 3000);
    EXPECT_EQ(replayed.status, 0) << replayed.said;
    EXPECT_EQ(replayed.said.find("differs"), std::string::npos) << replayed.said;
    // 36000 frames captured every 600th gives 60 files.
    EXPECT_EQ(Frames(live).size(), 60u);
    ExpectSameFrames(live, replay);
    std::filesystem::remove_all(dir);
}

} // namespace
