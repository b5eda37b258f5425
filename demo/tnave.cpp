/*
 * Builds the intro's ship as a tcuerpo: wraps the mesh in its textures, sets fullbright flat
 * shading, paints its layers and greys it.
 */
#include "tnave.h"

std::unique_ptr<tnave> tnave::crea(const std::shared_ptr<TMesh>& mesh,
                                   const std::shared_ptr<TTexture>& color,
                                   const std::shared_ptr<TTexture>& rampa, tfalloff* caida,
                                   const std::shared_ptr<TTexture>& esfera) {
    auto ship = std::make_unique<tnave>();
    ship->envuelve(mesh, color, rampa, caida, esfera);
    EntityFX(ship->obj, FX_FULLBRIGHT | FX_FLAT_SHADED);
    ship->pinta_capas();
    EntityColor(ship->obj, 150, 150, 150);
    // The ship starts hidden.
    HideEntity(ship->pivot);
    return ship;
}
