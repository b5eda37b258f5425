// IrrlichtCubeGrid: the render-list benchmarks' grid of small cubes built from
// Irrlicht 1.8's ordinary scene nodes (a cube node per cube, lit, in buffer
// objects; the transparent ones with EMT_TRANSPARENT_VERTEX_ALPHA, which Irrlicht
// sorts back to front) and drawn by its scene manager in an OpenGL window, as
// the peer the frame-time benchmark compares Vantor's RenderWorld with. Irrlicht
// has no draw order: cubes with one are drawn as ordinary opaque cubes.
#pragma once
#include <memory>
#include <vector>

#include "cube_grid.h"

class IrrlichtCubeGrid {
  public:
    // A window of width x height and a camera at the origin looking along +z,
    // 90 degrees across, drawing from 1 to 500 units.
    IrrlichtCubeGrid(const std::vector<scenes::GridCube>& cubes, int width, int height);
    ~IrrlichtCubeGrid();
    IrrlichtCubeGrid(const IrrlichtCubeGrid&) = delete;
    IrrlichtCubeGrid& operator=(const IrrlichtCubeGrid&) = delete;

    void Frame(); // the scene manager's drawAll and the buffer swap

  private:
    struct Scene;
    std::unique_ptr<Scene> scene;
};
