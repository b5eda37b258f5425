/*
 * Wraps the library's loaders so that a failed media load stops the program at once, printing the
 * path to standard error and exiting with status 1; the shared program state is defined here as
 * well.
 */
#include "programa.h"

#include <cstdio>
#include <cstdlib>

namespace programa {

tprograma estado;

namespace {

[[noreturn]] void ExitMissing(const std::string& path) {
    std::fprintf(stderr, "Cannot load %s\n", path.c_str());
    std::exit(1);
}

// Any result that converts to false counts as a failed load; a good one is returned unchanged.
template <typename T> T Required(T loaded, const std::string& path) {
    if (!loaded) ExitMissing(path);
    return loaded;
}

} // namespace

ImagePtr LoadRequiredImage(const std::string& path, int flags) {
    return Required(LoadImage(path, flags), path);
}

ImagePtr LoadRequiredImage(const std::string& path, int flags, int cell_width, int cell_height,
                           int cells) {
    return Required(LoadAnimImage(path, cell_width, cell_height, 0, cells, flags), path);
}

std::shared_ptr<TTexture> LoadRequiredTexture(const std::string& path, int flags) {
    return Required(LoadTexture(path, flags), path);
}

// A missing model would load as a stand-in cube, so its presence is checked first.
std::shared_ptr<TMesh> LoadRequiredMesh(const std::string& path) {
    if (!FileExists(path)) ExitMissing(path);
    return Required(LoadMesh(path), path);
}

} // namespace programa
