/*
 * Builds and caches a mesh's collision tree from its surfaces, and tests two meshes against each
 * other. TreeCheck compares the surfaces recorded at the last build against the mesh's current
 * ones and rebuilds the MeshCollider from user-space copies of the surfaces when needed;
 * MeshesIntersect calls it on both meshes before testing their trees.
 */
#include "collision/col_tree.h"

#include <algorithm>
#include <vector>

#include "collision/destination.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"

namespace {

// Adds surface number s to info in user space: the stored corners are reversed
// and z is negated, which together keep the front faces.
void AddUserSpaceSurface(collision::MeshInfo& info, const TSurface& surf, int s) {
    // Counts are capped by what the arrays hold, so the loops below stay within tris and
    // vert_coords.
    const int verts = std::min(surf.no_verts, static_cast<int>(surf.vert_coords.size() / 3));
    const int tris = std::min(surf.no_tris, static_cast<int>(surf.tris.size() / 3));
    std::vector<int> indices(3 * static_cast<std::size_t>(tris));
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        // Triangle (a, b, c) is stored as (c, b, a).
        indices[i] = surf.tris[i + 2];
        indices[i + 1] = surf.tris[i + 1];
        indices[i + 2] = surf.tris[i];
    }
    std::vector<float> coords(surf.vert_coords.begin(), surf.vert_coords.begin() + 3 * verts);
    for (std::size_t i = 2; i < coords.size(); i += 3)
        coords[i] = -coords[i];
    info.AddSurface(indices, coords, s);
}

} // namespace

bool TColTree::SurfacesEditedSince(const TMesh& mesh) const {
    // A different surface count, or a surface replaced or edited in the same place, means the tree
    // is stale.
    if (built_from.size() != mesh.surf_list->size()) return true;
    for (std::size_t s = 0; s < built_from.size(); ++s) {
        const TSurface& surf = *(*mesh.surf_list)[s];
        if (built_from[s] != std::pair{&surf, surf.shape_edits}) return true;
    }
    return false;
}

int TColTree::TreeCheck(const TMesh& mesh) {
    if (reset_col_tree == 1 || (c_col_tree && SurfacesEditedSince(mesh))) {
        c_col_tree.reset();
        reset_col_tree = 0;
    }
    if (c_col_tree) return 0;

    // Surfaces without triangles or vertices add nothing but keep their number,
    // so that the tree's surface numbers match GetSurface.
    collision::MeshInfo info;
    // Every surface is recorded, empty ones too, so the count compared in SurfacesEditedSince
    // matches the mesh.
    built_from.clear();
    for (int s = 1; s <= mesh.CountSurfaces(); ++s) {
        const auto surf = mesh.GetSurface(s);
        built_from.emplace_back(surf.get(), surf->shape_edits);
        if (surf->no_tris != 0 && surf->no_verts != 0) AddUserSpaceSurface(info, *surf, s);
    }
    c_col_tree = std::make_unique<collision::MeshCollider>(std::move(info.vertices),
                                                           std::move(info.triangles));
    return 0;
}

int TColTree::MeshesIntersect(const TMesh& mesh1, const TMesh& mesh2) {
    // Both trees are made current first, so c_col_tree is non-null for each mesh below.
    mesh1.col_tree->TreeCheck(mesh1);
    mesh2.col_tree->TreeCheck(mesh2);
    const auto place = collision::Destination::WorldTransform;
    return mesh1.col_tree->c_col_tree->Intersects(place(mesh1), *mesh2.col_tree->c_col_tree,
                                                  place(mesh2))
               ? 1
               : 0;
}
