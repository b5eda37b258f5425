// The render-list benchmarks' grid of 5,000 small cubes (peers/cube_grid.h)
// built in Vantor: one cube mesh per cube, lit, with its colour, alpha and order.
#pragma once
#include <vector>

#include "cube_grid.h"
#include "vantor.h"

inline std::vector<MeshPtr> BuildCubeGrid() {
    std::vector<MeshPtr> meshes;
    for (const scenes::GridCube& c : scenes::CubeGrid()) {
        MeshPtr cube = CreateCube();
        PositionEntity(cube, c.x, c.y, c.z);
        ScaleEntity(cube, scenes::kGridHalfSize, scenes::kGridHalfSize, scenes::kGridHalfSize);
        EntityColor(cube, c.red, c.green, c.blue);
        if (c.alpha < 1) EntityAlpha(cube, c.alpha);
        if (c.order != 0) EntityOrder(cube, c.order);
        meshes.push_back(cube);
    }
    return meshes;
}
