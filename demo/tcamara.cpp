#include "tcamara.h"

#include <utility>

#include "programa.h"

namespace {

constexpr int GLOW = 512;
// Only the middle rows of a glow picture are ever seen. The view is twice as wide as
// it is tall, so the plane, which spans it from side to side, shows rows 130 to 381
// (filtering included); and in the square glow pass the plane, a little smaller
// than the view, reads each row from one nearer the middle, so those rows depend
// only on the same rows of the last picture. The glow pass draws just these rows,
// with two to spare on each side: half the work, and the same picture.
constexpr int GLOW_ROWS_TOP = 128, GLOW_ROWS = 256;

} // namespace

std::shared_ptr<TMesh> createplain(const std::shared_ptr<TEntity>& parent) {
    auto mesh = CreateMesh();
    auto surface = CreateSurface(mesh);
    AddVertex(surface, -1, 1, 0, 0, 0);
    AddVertex(surface, 1, 1, 0, 1, 0);
    AddVertex(surface, -1, -1, 0, 0, 1);
    AddVertex(surface, 1, -1, 0, 1, 1);
    AddTriangle(surface, 0, 1, 2);
    AddTriangle(surface, 3, 2, 1);
    EntityParent(mesh, parent, 1);
    return mesh;
}

std::unique_ptr<tcamara> tcamara::crea() {
    auto c = std::make_unique<tcamara>();
    c->cam = CreateCamera();
    CameraRange(c->cam, 0.1f, 1000);
    CameraClsColor(c->cam, 0, 20, 40);
    CameraClsMode(c->cam, 1, 1);
    CameraViewport(c->cam, 0, programa::estado.offset_pantalla, 800, 400);
    CameraFogMode(c->cam, 0);
    CameraFogColor(c->cam, 255, 255, 255);
    CameraFogRange(c->cam, 1, 20);

    c->glow_tex = CreateTexture(GLOW, GLOW, TEX_COLOR, 1);
    c->glow_next = CreateTexture(GLOW, GLOW, TEX_COLOR, 1);
    TextureBlend(c->glow_tex, TEXBLEND_MODULATE);
    TextureBlend(c->glow_next, TEXBLEND_MODULATE);

    c->glow_mesh = createplain(c->cam);
    PositionEntity(c->glow_mesh, 0, 0, c->glow_offset);
    EntityTexture(c->glow_mesh, c->glow_tex, 0, 0);
    EntityOrder(c->glow_mesh, -10000);
    EntityAlpha(c->glow_mesh, c->glow_size);
    EntityFX(c->glow_mesh, FX_FULLBRIGHT | FX_NO_FOG | FX_FORCE_TRANSPARENT);
    EntityBlend(c->glow_mesh, BLEND_ADD);
    ScaleMesh(c->glow_mesh, 1, -1, 1);
    EntityColor(c->glow_mesh, 255, 255, 255);
    FlipMesh(c->glow_mesh);
    return c;
}

void tcamara::renderglow() {
    PositionEntity(glow_mesh, 0, 0, glow_offset);
    EntityAlpha(glow_mesh, glow_size);
    SetRenderTarget(glow_next);
    CameraViewport(cam, 0, 0, GLOW, GLOW);
    CameraScissor(cam, 0, GLOW_ROWS_TOP, GLOW, GLOW_ROWS);
    RenderWorld();
    CameraScissor(cam, 0, 0, 0, 0);
    SetRenderTarget(nullptr);
    std::swap(glow_tex, glow_next);
    EntityTexture(glow_mesh, glow_tex, 0, 0);
    int y = static_cast<int>(programa::estado.offset_pantalla + programa::estado.powoffset);
    CameraViewport(cam, 0, y, 800, 400);
}
