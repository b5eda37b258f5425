// The program's folder comes from SDL, or from /proc/self/exe when SDL cannot tell.
#include "program_dir.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <system_error>

#include "filesystem.h"

namespace fs = std::filesystem;

namespace {
// A lone "/" stays intact, while "/opt/app/" becomes "/opt/app".
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string ExecutableDir() {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, the working directory stands in.
    if (error) return CurrentDir();
    return exe.parent_path().generic_string();
}
} // namespace

std::string ProgramDir() {
    char* base = SDL_GetBasePath();
    // SDL hands back a buffer that must be released with SDL_free, so it is copied into a string
    // first.
    if (!base) return ExecutableDir();
    std::string dir = fs::path(base).generic_string();
    SDL_free(base);
    return WithoutTrailingSlash(dir);
}

void EnterProgramDir() { ChangeDir(ProgramDir()); }
