/*
 * Builds billboard sprites and their drawing matrix. CreateSprite makes a fullbright two-triangle
 * square spanning -1..1 in x and y. LoadSprite adds a texture and picks the blending. The setters
 * only store roll, scale, handle and view mode; these take effect when UpdateSpriteMatrix runs for
 * a camera pass. It first turns mat towards the camera, then builds mat_sp from that mat through
 * SquareMatrix, so the two steps must run in that order.
 */
#include "geometry/sprite.h"

#include "core/flags.h"
#include "geometry/surface.h"
#include "geometry/texture.h"

std::shared_ptr<TSprite> TSprite::CreateSprite(const std::shared_ptr<TEntity>& parent) {
    auto sprite = std::make_shared<TSprite>();
    sprite->Register("Sprite", parent);
    auto surf = sprite->CreateSurface();
    // Corner (-1, -1) takes texture (0, 1), so v runs downwards and the image's top row lies along
    // y = 1.
    surf->AddVertex(-1.0f, -1.0f, 0.0f, 0.0f, 1.0f);
    surf->AddVertex(-1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    surf->AddVertex(1.0f, 1.0f, 0.0f, 1.0f, 0.0f);
    surf->AddVertex(1.0f, -1.0f, 0.0f, 1.0f, 1.0f);
    surf->AddTriangle(0, 1, 2);
    surf->AddTriangle(0, 2, 3);
    sprite->EntityFX(FX_FULLBRIGHT);
    return sprite;
}

std::shared_ptr<TSprite> TSprite::LoadSprite(const std::string& file, int flags,
                                             const std::shared_ptr<TEntity>& parent) {
    auto sprite = CreateSprite(parent);
    sprite->EntityTexture(TTexture::LoadTexture(file, flags), 0, 0);
    // Only a texture loaded with neither the alpha nor the mask flag gets additive blending, and
    // the default flags of 1 fall in that case.
    if ((flags & (TEX_ALPHA | TEX_MASKED)) == 0) sprite->EntityBlend(BLEND_ADD);
    return sprite;
}

std::shared_ptr<TEntity> TSprite::CopyEntity(const std::shared_ptr<TEntity>& parent) {
    auto copy = std::make_shared<TSprite>();
    CopyEntityBase(copy, parent);
    copy->auto_fade = auto_fade;
    copy->fade_near = fade_near, copy->fade_far = fade_far, copy->fade_alpha = fade_alpha;
    copy->brush = brush;
    copy->no_surfs = no_surfs;
    copy->surf_list = surf_list;
    copy->mat_sp.Overwrite(mat_sp);
    copy->angle = angle;
    copy->scale_x = scale_x, copy->scale_y = scale_y;
    copy->handle_x = handle_x, copy->handle_y = handle_y;
    copy->view_mode = view_mode;
    return copy;
}

int TSprite::RotateSprite(float angle_) {
    angle = angle_;
    return 0;
}

int TSprite::ScaleSprite(float x, float y) {
    scale_x = x;
    scale_y = y;
    return 0;
}

int TSprite::HandleSprite(float x, float y) {
    handle_x = x;
    handle_y = y;
    return 0;
}

int TSprite::SpriteViewMode(int mode) {
    view_mode = mode;
    return 0;
}

void TSprite::UpdateSpriteMatrix(const TEntity& cam) {
    if (view_mode != view_free) {
        // The translation row is saved because overwriting with the camera matrix would otherwise
        // move the sprite to the camera's position.
        const float x = mat.grid[3][0], y = mat.grid[3][1], z = mat.grid[3][2];
        mat.Overwrite(cam.mat);
        mat.grid[3][0] = x, mat.grid[3][1] = y, mat.grid[3][2] = z;
    }
    mat_sp.Overwrite(SquareMatrix());
}

TMatrix TSprite::SquareMatrix() const {
    TMatrix square = mat.Copy();
    const bool scaled = scale_x != 1.0f || scale_y != 1.0f;
    if (view_mode == view_free) {
        if (scaled) square.Scale(scale_x, scale_y, 1.0f);
        return square;
    }
    if (angle != 0.0f) square.RotateRoll(angle);
    if (scaled) square.Scale(scale_x, scale_y, 1.0f);
    if (handle_x != 0.0f || handle_y != 0.0f) square.Translate(-handle_x, -handle_y, 0.0f);
    return square;
}
