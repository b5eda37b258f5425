// The square floor the collision and pick tests stand things on.
#pragma once
#include "vantor.h"

// A square mesh 100 wide at height y, facing up; one surface of two triangles.
inline MeshPtr Floor(float y = 0.0f) {
    MeshPtr mesh = CreateMesh();
    SurfacePtr surf = CreateSurface(mesh);
    AddVertex(surf, -50, y, -50);
    AddVertex(surf, -50, y, 50);
    AddVertex(surf, 50, y, 50);
    AddVertex(surf, 50, y, -50);
    AddTriangle(surf, 0, 1, 2);
    AddTriangle(surf, 0, 2, 3);
    return mesh;
}
