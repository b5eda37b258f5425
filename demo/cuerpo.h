// What the demo's glowing bodies share: a model wrapped in a pivot and drawn
// full-bright with four texture layers (colour, sphere-mapped environment,
// cube-mapped falloff and a sphere-mapped ramp).
#pragma once
#include <memory>

#include "tfalloff.h"
#include "vantor.h"

struct tcuerpo {
    std::shared_ptr<TTexture> tex_rampa_circulo;
    tfalloff* falloff = nullptr;
    std::shared_ptr<TTexture> tex_sphere;
    std::shared_ptr<TTexture> tex_color;
    std::shared_ptr<TMesh> obj;
    std::shared_ptr<TPivot> pivot;

    // Stores the textures, and makes the pivot the model's parent keeping its place.
    void envuelve(const std::shared_ptr<TMesh>& mesh, const std::shared_ptr<TTexture>& color,
                  const std::shared_ptr<TTexture>& rampa, tfalloff* caida,
                  const std::shared_ptr<TTexture>& esfera);
    // The four texture layers on the model.
    void pinta_capas();
};
