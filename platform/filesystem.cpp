// Files and directories through std::filesystem; the program's folder comes from
// SDL, or from /proc/self/exe when SDL cannot tell.
#include "filesystem.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string ExecutableDir() {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) return CurrentDir();
    return exe.parent_path().generic_string();
}
} // namespace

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

std::string ProgramDir() {
    char* base = SDL_GetBasePath();
    if (!base) return ExecutableDir();
    std::string dir = fs::path(base).generic_string();
    SDL_free(base);
    return WithoutTrailingSlash(dir);
}

void EnterProgramDir() { ChangeDir(ProgramDir()); }
