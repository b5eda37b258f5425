// TColTree: the holder of a mesh's collision tree, shared by the mesh and every
// copy made by CopyEntity. Geometry edits flag it so that the tree is rebuilt
// before the next collision or pick needs it.
#pragma once

class TColTree {
  public:
    int reset_col_tree = 0; // 1 when the mesh's geometry changed since the tree was built
};
