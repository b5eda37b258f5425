// The demo's program-wide state, shared by the entry, the scene director and the
// 2D effects, and the loaders for media the demo cannot run without.
#pragma once
#include <memory>
#include <string>

#include "tmusic.h"
#include "tsync.h"
#include "vantor.h"

namespace programa {

inline const std::string TITULO = "Zandro Studios 2008";

// Set up by the entry before the loop, except powoffset, which the director's
// bump events move and every 2D effect and the camera add to the picture's y.
struct tprograma {
    int offset_pantalla = 0;        // height of each letterbox bar: 50 or 100
    double powoffset = 0;           // picture bump in pixels
    ImagePtr loading;               // the loading picture
    std::unique_ptr<tSync> sync;    // the frame clock
    std::unique_ptr<tmusic> musica; // the soundtrack
};

extern tprograma estado;

// Each loads a media file or stops the program with a message naming it.
ImagePtr LoadRequiredImage(const std::string& path, int flags);
ImagePtr LoadRequiredImage(const std::string& path, int flags, int cell_width, int cell_height,
                           int cells);
std::shared_ptr<TTexture> LoadRequiredTexture(const std::string& path, int flags);
std::shared_ptr<TMesh> LoadRequiredMesh(const std::string& path);

} // namespace programa
