// The demo's program-wide state, shared by the entry, asset loading and the
// scene director, and the loaders for media the demo cannot run without.
#pragma once
#include <memory>
#include <string>

#include "tmusic.h"
#include "tsync.h"
#include "vantor.h"

namespace programa {

inline const std::string TITULO = "Zandro Studios 2008";

extern int offset_pantalla;            // height of each letterbox bar: 50 or 100
extern ImagePtr loading;               // the loading picture
extern std::unique_ptr<tSync> sync;    // the frame clock
extern std::unique_ptr<tmusic> musica; // the soundtrack
extern bool empezado;                  // the music has started
extern int escena;                     // the scene playing, 0 to 3
extern double powoffset;               // picture bump in pixels, added to every picture y

// Each loads a media file or stops the program with a message naming it.
ImagePtr CargaImagen(const std::string& path, int flags);
ImagePtr CargaImagen(const std::string& path, int flags, int cell_width, int cell_height,
                     int cells);
std::shared_ptr<TTexture> CargaTextura(const std::string& path, int flags);
std::shared_ptr<TMesh> CargaMalla(const std::string& path);

} // namespace programa
