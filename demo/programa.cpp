#include "programa.h"

#include <cstdio>
#include <cstdlib>

namespace programa {

int offset_pantalla = 0;
ImagePtr loading;
std::unique_ptr<tSync> sync;
std::unique_ptr<tmusic> musica;
bool empezado = false;
int escena = 0;
double powoffset = 0;

namespace {

[[noreturn]] void Falta(const std::string& path) {
    std::fprintf(stderr, "Cannot load %s\n", path.c_str());
    std::exit(1);
}

template <typename T> T Comprueba(T loaded, const std::string& path) {
    if (!loaded) Falta(path);
    return loaded;
}

} // namespace

ImagePtr CargaImagen(const std::string& path, int flags) {
    return Comprueba(LoadImage(path, flags), path);
}

ImagePtr CargaImagen(const std::string& path, int flags, int cell_width, int cell_height,
                     int cells) {
    return Comprueba(LoadAnimImage(path, cell_width, cell_height, 0, cells, flags), path);
}

std::shared_ptr<TTexture> CargaTextura(const std::string& path, int flags) {
    return Comprueba(LoadTexture(path, flags), path);
}

// A missing model would load as a stand-in cube, so its presence is checked first.
std::shared_ptr<TMesh> CargaMalla(const std::string& path) {
    if (!FileExists(path)) Falta(path);
    return Comprueba(LoadMesh(path), path);
}

} // namespace programa
