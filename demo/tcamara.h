// tcamara: the demo's view camera and its glow pass, which renders the world
// small into a texture and lays it, additively and faintly, over the next render.
// The glow pass draws into a second texture while the plane still shows the last
// picture (the plane is part of the world it draws), and then the two swap. It
// draws only the middle rows of the texture, the ones the plane shows.
#pragma once
#include <memory>

#include "vantor.h"

class tcamara {
  public:
    std::shared_ptr<TCamera> cam;
    std::shared_ptr<TMesh> glow_mesh;
    std::shared_ptr<TTexture> glow_tex;  // the last glow picture, shown by glow_mesh
    std::shared_ptr<TTexture> glow_next; // the next one is drawn here, then they swap
    float glow_offset = 0.9775f;
    float glow_size = 0.35f;

    static std::unique_ptr<tcamara> crea();
    // Renders the glow texture; the caller then renders the world at the picture viewport.
    void renderglow();
};

// A square from -1 to 1 in its local x and y, facing -z, as a child of parent.
std::shared_ptr<TMesh> createplain(const std::shared_ptr<TEntity>& parent);
