// Example programs run as their users run them, with the platform's environment:
// VANTOR_CAPTURE_DIR alone captures every frame until the program ends, a capture
// that cannot write says so once and stops, and a machine without a sound device
// hears the engine's one line on standard error and none of ALSA's.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "demo_run.h"
#include "platform/pixmap.h"

namespace fs = std::filesystem;

namespace {

std::string Example(const std::string& name) {
    return std::string(VANTOR_BIN_DIR) + "/vantor-example-" + name;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int LinesWith(const std::string& text, const std::string& part) {
    int count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        count += line.find(part) != std::string::npos;
    return count;
}

// Runs a shell command; its exit status, and what it said on standard error.
std::pair<int, std::string> RunSaying(const std::string& command) {
    std::string said;
    FILE* run = popen((command + " 2>&1 >/dev/null").c_str(), "r");
    if (!run) return {-1, said};
    char buffer[256];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, run)) > 0;)
        said.append(buffer, got);
    const int status = pclose(run);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, said};
}

// No VANTOR_RUN_FRAMES: the program runs on the real clock until it is asked to
// quit, and every frame up to then is captured into the folder, made with its
// parents; a relative folder is taken from where the program was started, not
// from the folder it enters.
TEST(EnvironmentTest, CaptureDirAloneCapturesEveryFrameUntilTheProgramEnds) {
    const fs::path base = FreshDir("capture-alone");
    const fs::path frames = base / "made" / "with" / "parents";
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(base.c_str()) != 0) _exit(2);
        unsetenv("VANTOR_RUN_FRAMES");
        setenv("VANTOR_CAPTURE_DIR", "made/with/parents", 1);
        if (!std::freopen("said.txt", "w", stderr)) _exit(2);
        const std::string program = Example("lit-scene");
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(2);
    }
    ASSERT_GT(child, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(FramePath(frames, 10)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(base / "said.txt");
    for (int frame = 0; frame <= 10; ++frame)
        EXPECT_TRUE(LoadPixmap(FramePath(frames, frame))) << "frame " << frame;
    EXPECT_EQ(ReadFile(base / "said.txt").find("apture"), std::string::npos);
}

// A folder that cannot be made, or a frame that cannot be written, is one line on
// standard error, and the program runs on without capturing.
TEST(EnvironmentTest, ACaptureThatCannotWriteSaysSoOnceAndStops) {
    const fs::path base = FreshDir("capture-fails");
    std::ofstream(base / "a-file") << "not a folder";
    fs::create_directories(base / "frames" / "frame-00002.png"); // where frame 2 would go
    const struct {
        fs::path dir;
        std::string line;
        int frames_written;
    } cases[] = {
        {base / "a-file" / "frames", "Cannot make the capture folder", 0},
        {base / "frames", "Cannot write capture frame", 2},
    };
    for (const auto& c : cases) {
        const auto [status, said] = RunSaying("VANTOR_RUN_FRAMES=8 VANTOR_CAPTURE_DIR='" +
                                              c.dir.string() + "' '" + Example("lit-scene") + "'");
        EXPECT_EQ(status, 0) << said;
        EXPECT_EQ(LinesWith(said, c.line), 1) << said;
        EXPECT_EQ(LinesWith(said, "apture"), 1) << said;
        for (int frame = 0; frame < 8; ++frame)
            EXPECT_EQ(fs::is_regular_file(FramePath(c.dir, frame)), frame < c.frames_written)
                << c.line << ", frame " << frame;
    }
}

// SDL's ALSA output asked for a device no machine has: ALSA's own complaints stay
// off standard error, and the engine's line says the program plays silently.
TEST(EnvironmentTest, NoSoundDeviceIsOneLineOfTheEnginesAndNoneOfALSAs) {
    const auto [status, said] =
        RunSaying("VANTOR_RUN_FRAMES=3 SDL_AUDIODRIVER=alsa AUDIODEV=vantor-no-such-device '" +
                  Example("input-and-sound") + "'");
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(LinesWith(said, "No audio device: playing silently"), 1) << said;
    EXPECT_EQ(LinesWith(said, "ALSA lib"), 0) << said;
}

} // namespace
