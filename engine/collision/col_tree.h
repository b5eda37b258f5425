// TColTree: the holder of a mesh's collision tree, shared by the mesh and every
// copy made by CopyEntity. Geometry edits flag it so that the tree is rebuilt
// before the next collision or pick needs it.
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "collision/mesh_collider.h"

class TMesh;
class TSurface;

class TColTree {
  public:
    std::unique_ptr<collision::MeshCollider> c_col_tree; // built on first need
    int reset_col_tree = 0; // 1 when the mesh's geometry changed since the tree was built

    // Drops a tree that is flagged, or whose surfaces had vertex or triangle edits
    // since it was built, and builds one from mesh's surfaces when there is none,
    // so that c_col_tree holds the mesh's current shape. Returns 0.
    int TreeCheck(const TMesh& mesh);
    // 1 when a triangle of one mesh, where it stands in the world, passes through
    // a triangle of the other; meshes that only touch or nest do not intersect.
    static int MeshesIntersect(const TMesh& mesh1, const TMesh& mesh2);

  private:
    // Each surface the tree was built from, with its shape_edits at the time.
    std::vector<std::pair<const TSurface*, int>> built_from;

    bool SurfacesEditedSince(const TMesh& mesh) const;
};
