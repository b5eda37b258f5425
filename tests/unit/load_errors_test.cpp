// Loads that fail say so: a result of none and one line on standard error that
// names the file or the call. No display is open in these tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "temp_path.h"
#include "vantor.h"

namespace fs = std::filesystem;

namespace {

struct Failure {
    const char* what;
    std::function<bool()> load; // true when the load returned something
    std::string line;           // what standard error says
};

TEST(LoadErrorsTest, EachFailedLoadIsNoneAndOneLine) {
    const fs::path dir = TempPath("vantor_load_errors");
    fs::create_directories(dir);
    const std::string text = (dir / "notes.wav").string();
    std::ofstream(text) << "just some words";
    const std::string missing = (dir / "missing.ogg").string();

    const std::vector<Failure> failures = {
        {"texture before the display", [] { return LoadTexture("wall.png") != nullptr; },
         "LoadTexture before Graphics3D: wall.png\n"},
        {"animated texture before the display",
         [] { return LoadAnimTexture("walk.png", 1, 8, 8, 0, 4) != nullptr; },
         "LoadAnimTexture before Graphics3D: walk.png\n"},
        {"sound that is not there", [&] { return LoadSound(missing) != nullptr; },
         missing + ": cannot open: No such file or directory\n"},
        {"sound of another kind", [&] { return LoadSound(text) != nullptr; },
         text + ": not a WAV or Ogg Vorbis file\n"},
    };
    for (const Failure& failure : failures) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(failure.load()) << failure.what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), failure.line) << failure.what;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << failure.what;
    }
    fs::remove_all(dir);
}

// A music file cut short decodes to what is there, and says it was cut.
TEST(LoadErrorsTest, ACutOggFileSaysItIsCutShort) {
    const std::string whole = std::string(VANTOR_MEDIA_DIR) + "/telvar.ogg";
    const fs::path cut = TempPath("vantor_cut.ogg");
    fs::copy_file(whole, cut, fs::copy_options::overwrite_existing);
    fs::resize_file(cut, fs::file_size(whole) / 3);

    testing::internal::CaptureStderr();
    auto full = LoadAudioSample(whole);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a whole file says nothing";
    testing::internal::CaptureStderr();
    auto part = LoadSound(cut.string());
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(full && part);
    EXPECT_LT(part->sample->length, full->length);
    EXPECT_EQ(said.rfind(cut.string() + ": Ogg file cut short, playing the ", 0), 0u) << said;
    fs::remove(cut);
}

} // namespace
