// TCollisionImpact: one contact an entity made while it was swept at the last
// collision update, in world user space, as the collision kernel reported it.
#pragma once
#include <memory>

class TEntity;
class TSurface;

class TCollisionImpact {
  public:
    float x = 0.0f, y = 0.0f, z = 0.0f; // contact point
    // Unit normal; for an ellipsoid mover (two radii), in its squashed space.
    float nx = 0.0f, ny = 0.0f, nz = 0.0f;
    float time = 0.0f; // fraction of the movement segment the contact was found in
    // Weak, so that impacts neither keep a freed entity alive nor form cycles
    // between two entities that ran into each other.
    std::weak_ptr<TEntity> ent;
    std::shared_ptr<TSurface> surf; // meshes hit by their polygons only
    int tri = 0;                    // numbered from 0 within surf
};
