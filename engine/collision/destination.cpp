/*
 * Builds the kernel's view of an entity being met: a user-space transform and, by method, either
 * the radii and box handed to state or a mesh's collision tree. Prepare places the entity by its
 * world matrix and meets it as a sphere of radius_x. PrepareForMover places it where the caller
 * says and uses radius_y as the second radius. Both end in the private Prepare.
 */
#include "collision/destination.h"

#include "collision/col_tree.h"
#include "core/entity.h"
#include "geometry/mesh.h"
#include "geometry/sprite.h"

namespace collision {

// Negating the z row and the z column (the translation's z too) carries the internal frame into
// user space and back.
Transform Destination::WorldTransform(const TEntity& ent) {
    // A sprite is met as the square it draws.
    const auto* sprite = ent.class_name == "Sprite" ? static_cast<const TSprite*>(&ent) : nullptr;
    // square is kept as a named local so that g, which may refer to its grid, stays valid until
    // the return.
    const TMatrix square = sprite ? sprite->SquareMatrix() : TMatrix{};
    const auto& g = sprite ? square.grid : ent.mat.grid;
    return {
        {{g[0][0], g[0][1], -g[0][2]}, {g[1][0], g[1][1], -g[1][2]}, {-g[2][0], -g[2][1], g[2][2]}},
        {g[3][0], g[3][1], -g[3][2]}};
}

Destination Destination::Prepare(TEntity& ent, int method, CollisionInfo& state) {
    return Prepare(ent, method, state, WorldTransform(ent), ent.radius_x);
}

Destination Destination::PrepareForMover(TEntity& ent, int method, CollisionInfo& state,
                                         const Transform& placed) {
    return Prepare(ent, method, state, placed, ent.radius_y);
}

Destination Destination::Prepare(TEntity& ent, int method, CollisionInfo& state,
                                 const Transform& placed, float radius_y) {
    Destination dest{placed};
    // Every method but polygons, including 0 or an unknown value, takes the box and radii path.
    if (method != METHOD_POLYGONS) {
        // A negative size measures the same box from its other side.
        Box box;
        // Two Update calls order each axis: box_x 2 with box_w -3 gives x from -1 to 2.
        box.Update({ent.box_x, ent.box_y, ent.box_z});
        box.Update({ent.box_x + ent.box_w, ent.box_y + ent.box_h, ent.box_z + ent.box_d});
        state.SetDestination(ent.radius_x, radius_y, box);
        return dest;
    }
    // An entity tested by polygons that is not a mesh is returned with a null tree.
    if (auto* mesh = dynamic_cast<TMesh*>(&ent)) {
        mesh->col_tree->TreeCheck(*mesh);
        dest.tree = mesh->col_tree->c_col_tree.get();
    }
    return dest;
}

} // namespace collision
