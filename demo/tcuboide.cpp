/*
 * Builds a walking cube around a coloured mesh, with a shadow mesh of its own loaded per cube;
 * both start hidden, and anda, called every frame, takes a step when andando has been set.
 */
#include "tcuboide.h"

#include "programa.h"

std::unique_ptr<tcuboide> tcuboide::crea(const std::shared_ptr<TMesh>& mesh,
                                         const std::shared_ptr<TTexture>& color,
                                         const std::shared_ptr<TTexture>& rampa, tfalloff* caida,
                                         const std::shared_ptr<TTexture>& esfera,
                                         const std::shared_ptr<TTexture>& textura_sombra) {
    auto cube = std::make_unique<tcuboide>();
    cube->envuelve(mesh, color, rampa, caida, esfera);
    cube->texsombra = textura_sombra;
    cube->sombra = programa::LoadRequiredMesh("media/shadow.3ds");
    ScaleMesh(cube->sombra, 2, 1, 1);
    EntityTexture(cube->sombra, cube->texsombra, 0, 0);
    EntityFX(cube->sombra, FX_FULLBRIGHT | FX_NO_FOG);
    EntityBlend(cube->sombra, BLEND_ALPHA);
    EntityColor(cube->sombra, 255, 255, 255);
    EntityAlpha(cube->sombra, 0.5f);
    MoveEntity(cube->sombra, 0, 0, -1.5f);
    EntityFX(cube->obj, FX_FULLBRIGHT | FX_FLAT_SHADED);
    cube->pinta_capas();
    HideEntity(cube->pivot);
    HideEntity(cube->sombra);
    return cube;
}

// Each frame the pivot pitches 3*dt further and the shadow creeps 0.105*dt forward; on a due step
// the tilt is cleared, the pivot moves 3 along its z, andando is reset and the shadow is laid
// under it again.
void tcuboide::anda(float dt) {
    TurnEntity(pivot, 3 * dt, 0, 0);
    MoveEntity(sombra, 0, 0, 0.105f * dt);
    if (andando == 0) return;
    RotateEntity(pivot, 0, 0, 0);
    MoveEntity(pivot, 0, 0, 3);
    andando = 0;
    pon_sombra();
}

void tcuboide::pon_sombra() {
    PositionEntity(sombra, EntityX(pivot), EntityY(pivot), EntityZ(pivot));
    MoveEntity(sombra, 0, 0, -1.5f);
}
