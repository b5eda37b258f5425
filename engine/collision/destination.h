// Destination: how the collision kernel sees an entity that movers and picks are
// swept against: its world matrix carried into user space, its sphere and box,
// and, for a mesh tested by its polygons, the mesh's collision tree.
#pragma once
#include "collision/collision_info.h"
#include "collision/kernel_math.h"

class TEntity;

namespace collision {

class MeshCollider;

struct Destination {
    Transform transform;
    const MeshCollider* tree = nullptr; // none but for meshes tested by polygons

    // Readies ent for a pick by method: unless the method is polygons, state takes
    // ent's sphere (radius_x) and box; a mesh's tree is brought up to date.
    static Destination Prepare(TEntity& ent, int method, CollisionInfo& state);
    // The same for a mover's sweep, with ent placed by placed instead of its world
    // matrix, and met by the sphere method as the ellipsoid of both its radii.
    static Destination PrepareForMover(TEntity& ent, int method, CollisionInfo& state,
                                       const Transform& placed);
    // ent's world matrix (internal space, z negated) as a user-space transform.
    static Transform WorldTransform(const TEntity& ent);

  private:
    static Destination Prepare(TEntity& ent, int method, CollisionInfo& state,
                               const Transform& placed, float radius_y);
};

} // namespace collision
