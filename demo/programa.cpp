#include "programa.h"

#include <cstdio>
#include <cstdlib>

namespace programa {

int offset_pantalla = 0;
ImagePtr loading;
std::unique_ptr<tSync> sync;
bool empezado = false;
int escena = 0;

ImagePtr CargaImagen(const std::string& path, int flags) {
    ImagePtr image = LoadImage(path, flags);
    if (image) return image;
    std::fprintf(stderr, "Cannot load %s\n", path.c_str());
    std::exit(1);
}

} // namespace programa
