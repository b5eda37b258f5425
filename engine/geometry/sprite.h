// TSprite: a mesh of one square that can turn to face the camera, a billboard
// with its own roll, 2D scale and handle. The world renderer builds its drawing
// matrix mat_sp for every camera pass; the mesh renderer draws it with that.
#pragma once
#include <memory>
#include <string>

#include "geometry/mesh.h"

class TSprite : public TMesh {
  public:
    static constexpr int view_free = 2; // keeps the entity's own orientation

    float angle = 0.0f; // roll in degrees about the axis towards the camera
    float scale_x = 1.0f, scale_y = 1.0f;
    // The point of the square (which spans -1..1) that sits at the entity's position.
    float handle_x = 0.0f, handle_y = 0.0f;
    int view_mode = 1; // view_free, or anything else to face the camera

    std::shared_ptr<TEntity> CopyEntity(const std::shared_ptr<TEntity>& parent) override;

    static std::shared_ptr<TSprite> CreateSprite(const std::shared_ptr<TEntity>& parent = nullptr);
    // Drawn additively unless flags ask for alpha (2) or masking (4).
    static std::shared_ptr<TSprite> LoadSprite(const std::string& file, int flags = 1,
                                               const std::shared_ptr<TEntity>& parent = nullptr);
    int RotateSprite(float angle);
    int ScaleSprite(float x, float y);
    int HandleSprite(float x, float y);
    int SpriteViewMode(int mode);

    // Sets mat_sp for a pass of cam. A camera-facing sprite first takes the
    // camera's orientation (and scale) into mat itself, keeping its position.
    void UpdateSpriteMatrix(const TEntity& cam);
    // mat with the sprite's roll, scale and handle, as drawn (a free sprite takes
    // only its scale): the square that picks and collisions meet.
    TMatrix SquareMatrix() const;
};
