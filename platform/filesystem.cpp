// Files and directories through std::filesystem.
#include "filesystem.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool FileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

std::string CurrentDir() {
    std::error_code error;
    const fs::path dir = fs::current_path(error);
    return error ? std::string() : dir.generic_string();
}

bool ChangeDir(const std::string& path) {
    std::error_code error;
    fs::current_path(path, error);
    return !error;
}
