// IrrlichtManyEntities: the many-entity benchmark's scene (peers/many_entities.h)
// built from Irrlicht 1.8's mesh scene nodes: the cubes that share a mesh share one
// cube mesh (a second one, in vertex alpha, for the transparent ones), the others
// each have a mesh of their own; lit by one directional light and drawn by the
// scene manager in an OpenGL window.
#pragma once
#include <memory>
#include <vector>

#include "many_entities.h"

class IrrlichtManyEntities {
  public:
    // A window of width x height and a camera at the origin looking along +z,
    // 90 degrees across, drawing from 1 to 500 units.
    IrrlichtManyEntities(const std::vector<scenes::SceneCube>& cubes, int width, int height);
    ~IrrlichtManyEntities();
    IrrlichtManyEntities(const IrrlichtManyEntities&) = delete;
    IrrlichtManyEntities& operator=(const IrrlichtManyEntities&) = delete;

    void Frame(); // turns the moving cubes, then drawAll and the buffer swap

  private:
    struct Scene;
    std::unique_ptr<Scene> scene;
};
