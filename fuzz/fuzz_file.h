// Shared by the fuzz targets: each input is written to a temporary file and
// loaded from there, exactly as a user's load would read it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

// The path of this process's input file, with the given extension.
inline std::string FuzzFilePath(const std::string& extension) {
    return (std::filesystem::temp_directory_path() /
            ("vantor-fuzz-" + std::to_string(getpid()) + extension))
        .string();
}

inline std::string WriteFuzzFile(const uint8_t* data, size_t size, const std::string& extension) {
    const std::string path = FuzzFilePath(extension);
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}
