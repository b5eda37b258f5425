// Running the demo as a child process and reading what it wrote.
#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

struct DemoRun {
    int status = -1;    // exit status
    std::string output; // standard output
};

// Runs the demo with arguments (a shell-quoted string), capturing standard output.
// A command prefix such as "env -u DISPLAY" changes the demo's environment.
inline DemoRun RunDemo(const std::string& arguments, const std::string& prefix = "") {
    DemoRun run;
    std::string command = prefix + " '" + VANTOR_DEMO + "' " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, got);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A fresh, empty folder for one test's files.
inline std::filesystem::path FreshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("vantor-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string FramePath(const std::filesystem::path& dir, int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05d.png", frame);
    return (dir / name).string();
}
