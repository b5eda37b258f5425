/*
 * Builds the third scene's ball as a tcuerpo wrapped in its textures, lit fullbright without fog
 * or culling, with a small white fullbright sphere as its core.
 */
#include "tpowerball.h"

std::unique_ptr<tpowerball> tpowerball::crea(const std::shared_ptr<TMesh>& mesh,
                                             const std::shared_ptr<TTexture>& color,
                                             const std::shared_ptr<TTexture>& rampa,
                                             tfalloff* caida,
                                             const std::shared_ptr<TTexture>& esfera) {
    auto ball = std::make_unique<tpowerball>();
    ball->envuelve(mesh, color, rampa, caida, esfera);
    EntityFX(ball->obj, FX_FULLBRIGHT | FX_NO_FOG | FX_NO_CULLING);
    ball->pinta_capas();
    EntityColor(ball->obj, 150, 150, 150);
    // The body sits 1.5 units up; the core is created as its child, so it moves with the ball.
    PositionEntity(ball->obj, 0, 1.5f, 0);
    ball->nucleo = CreateSphere(8, ball->obj);
    EntityFX(ball->nucleo, FX_FULLBRIGHT);
    EntityColor(ball->nucleo, 255, 255, 255);
    HideEntity(ball->pivot);
    return ball;
}
