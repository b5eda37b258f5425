// IrrlichtPeer: Irrlicht 1.8's collision manager over a list of triangles, as an
// independent peer that tests compare resting places and pick points with and
// benchmarks time against. It runs on Irrlicht's null driver: no display needed.
// Irrlicht's space is left-handed with y up like ours, and its front faces are
// those whose (b - a) x (c - a) faces the viewer, as ours. Irrlicht's headers
// predate C++20, so they stay inside irrlicht_peer.cpp (built as C++17).
#pragma once
#include <array>
#include <memory>
#include <vector>

class IrrlichtPeer {
  public:
    using Point = std::array<float, 3>;
    using Triangle = std::array<Point, 3>;

    double selector_build_ms = 0.0; // time Irrlicht took to make its selector

    // octree: Irrlicht's octree selector (its fast one), else its plain list.
    IrrlichtPeer(const std::vector<Triangle>& triangles, bool octree);
    ~IrrlichtPeer();
    IrrlichtPeer(const IrrlichtPeer&) = delete;
    IrrlichtPeer& operator=(const IrrlichtPeer&) = delete;

    // Where an ellipsoid at centre with radii ends when it moves by velocity and
    // then falls by gravity, sliding (Irrlicht's getCollisionResultPosition).
    Point Move(const Point& centre, const Point& radii, const Point& velocity,
               const Point& gravity = {});
    // The nearest point where the segment from..to meets a triangle, either face.
    bool Pick(const Point& from, const Point& to, Point& point);

  private:
    struct Scene;
    std::unique_ptr<Scene> scene;
};
