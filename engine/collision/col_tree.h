// TColTree: the holder of a mesh's collision tree, shared by the mesh and every
// copy made by CopyEntity. Geometry edits flag it so that the tree is rebuilt
// before the next collision or pick needs it.
#pragma once
#include <memory>

#include "collision/mesh_collider.h"

class TMesh;

class TColTree {
  public:
    std::unique_ptr<collision::MeshCollider> c_col_tree; // built on first need
    int reset_col_tree = 0; // 1 when the mesh's geometry changed since the tree was built

    // Drops a flagged tree and builds one from mesh's surfaces when there is none,
    // so that c_col_tree holds the mesh's current shape. Returns 0.
    int TreeCheck(const TMesh& mesh);
};
