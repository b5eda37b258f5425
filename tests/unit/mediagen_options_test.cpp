// The media generator's command line: help is printed, and an option is never
// taken for the folder to write into.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "temp_path.h"

namespace fs = std::filesystem;

namespace {

// Exit code and everything the generator wrote to standard output; status stays -1 unless the
// process exited normally.
struct GeneratorRun {
    int status = -1;
    std::string output;
};

// Runs the generator from inside the folder, so any folder it makes from a relative name lands
// there. The arguments go into the shell line unquoted, so "a b" arrives as two words and "" as
// none. Standard error is discarded.
GeneratorRun Generate(const std::string& arguments, const fs::path& in) {
    const std::string command =
        "cd '" + in.string() + "' && '" + VANTOR_MEDIAGEN + "' " + arguments + " 2>/dev/null";
    GeneratorRun run;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[512];
    // Reads in 512-byte chunks until fread returns 0, appending each chunk to the output.
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, got);
    const int status = pclose(pipe);
    // WEXITSTATUS only means something after WIFEXITED; death by a signal maps to -1, which no
    // expectation here accepts.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(MediagenOptionsTest, HelpPrintsUsageAndOptionsMakeNoFolder) {
    const fs::path dir = TempPath("vantor_mediagen_options");
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* help : {"--help", "-h"}) {
        const GeneratorRun run = Generate(help, dir);
        EXPECT_EQ(run.status, 0) << help;
        // rfind at position 0 only tests for a prefix: the output must begin with "usage: ".
        EXPECT_EQ(run.output.rfind("usage: ", 0), 0u) << run.output;
    }
    // A misspelt option, no argument at all and two arguments must each end with status 2.
    for (const char* wrong : {"--hepl", "", "a b"})
        EXPECT_EQ(Generate(wrong, dir).status, 2) << wrong;
    // The folder was emptied before any run, so an entry here could only have come from one of the
    // generator calls.
    EXPECT_TRUE(fs::is_empty(dir)) << "no folder was made";
    fs::remove_all(dir);
}

} // namespace
