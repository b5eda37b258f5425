// The demo's program-wide state, shared by the entry and the scene director.
#pragma once
#include <memory>
#include <string>

#include "tsync.h"
#include "vantor.h"

namespace programa {

inline const std::string TITULO = "Zandro Studios 2008";

extern int offset_pantalla;           // height of each letterbox bar: 50 or 100
extern ImagePtr loading;              // the loading picture
extern std::unique_ptr<tSync> sync;   // the frame clock
extern bool empezado;                 // the music has started
extern int escena;                    // the scene playing, 0 to 3

// Loads a 2D image the demo cannot run without; stops the program with a
// message naming the file when it is missing or unreadable.
ImagePtr CargaImagen(const std::string& path, int flags);

} // namespace programa
