/*
 * Builds the tunnel: ten ring pivots under one root pivot, each holding eight copies of a tile
 * turned 45 degrees apart and pushed 10 units out, each coloured at random from the palette.
 */
#include "ttunel.h"

namespace {

struct Rgb {
    float r, g, b;
};

constexpr Rgb PALETTE[8] = {{200, 0, 0},   {0, 200, 0},   {0, 0, 200},     {200, 200, 0},
                            {200, 0, 200}, {0, 200, 200}, {200, 200, 200}, {50, 50, 50}};

} // namespace

std::unique_ptr<ttunel> ttunel::crea(const std::shared_ptr<TEntity>& tile) {
    auto tunnel = std::make_unique<ttunel>();
    tunnel->pivot = CreatePivot();
    for (int r = 0; r < ANILLOS; ++r) {
        tunnel->piv[r] = CreatePivot(tunnel->pivot);
        // The rings run from y -35 for ring 0 to y 28 for ring 9, seven units apart.
        PositionEntity(tunnel->piv[r], 0, static_cast<float>((r - 5) * 7), 0);
        for (int k = 0; k < LADOS; ++k) {
            auto copy = CopyEntity(tile, tunnel->piv[r]);
            tunnel->baldosa[k][r] = copy;
            RotateEntity(copy, 0, static_cast<float>(k * 45), 0);
            MoveEntity(copy, 0, 0, -10);
            const Rgb& c = PALETTE[Rand(0, 7)];
            EntityColor(copy, c.r, c.g, c.b);
        }
    }
    HideEntity(tunnel->pivot);
    return tunnel;
}
