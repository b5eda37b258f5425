// A path in the temporary folder that belongs to this test process: ctest runs
// tests side by side, so two tests writing one fixed name would read each
// other's half-written files.
#pragma once
#include <filesystem>
#include <string>

#include <unistd.h>

inline std::filesystem::path TempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name);
}
