// tfalloff: a small cube-map texture holding a soft falloff gradient, made at
// start-up by photographing the inside of a big textured sphere, far from the
// rest of the world, in six directions.
#pragma once
#include <memory>

#include "vantor.h"

class tfalloff {
  public:
    std::shared_ptr<TMesh> sphere;
    std::shared_ptr<TTexture> falloff;
    int size = 0;
    std::shared_ptr<TCamera> camera;

    static std::unique_ptr<tfalloff> CreateFalloff(const std::shared_ptr<TTexture>& gradient,
                                                   int size, int blend);
    // Turns the sphere and renders the six faces into the cube map.
    void renderFalloff(float pitch, float yaw);
};
