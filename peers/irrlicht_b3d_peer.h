// IrrlichtB3DPeer: Irrlicht 1.8's B3D loader and skinning, as an independent
// reader that tests compare counts and posed bounds with and benchmarks time
// against. It runs on Irrlicht's null driver: no display needed.
// Irrlicht keeps a B3D file's coordinates as they stand (left-handed, y up, as our
// user space) but numbers key frames from 0 where the file counts from 1: the
// file's frame f is Irrlicht's frame f - 1. It also gives every keyed joint a copy
// of its first key at frame 0 and of its last at the last frame, so a joint holds
// its first (last) key before (after) its keys. Irrlicht's headers
// predate C++20, so they stay inside irrlicht_b3d_peer.cpp (built as C++17).
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

class IrrlichtB3DPeer {
  public:
    using Point = std::array<float, 3>;
    struct Box {
        Point min, max;
    };

    IrrlichtB3DPeer();
    ~IrrlichtB3DPeer();
    IrrlichtB3DPeer(const IrrlichtB3DPeer&) = delete;
    IrrlichtB3DPeer& operator=(const IrrlichtB3DPeer&) = delete;

    // Reads the file afresh (never from Irrlicht's mesh cache), dropping the mesh
    // read before; false when Irrlicht cannot read it as a skinned mesh.
    bool Load(const std::string& path);
    int VertexCount() const;   // over every mesh buffer
    int TriangleCount() const; // over every mesh buffer
    // Poses the skeleton at Irrlicht's frame (fractions interpolate) and skins the
    // vertices (animateMesh, then skinMesh).
    void Pose(float frame);
    Box Bounds() const; // of the skinned vertices, over every mesh buffer
    // Every joint (each node of the file) as "name<parent name", or "name<" for one
    // without a parent, in Irrlicht's order.
    std::vector<std::string> Joints() const;

  private:
    struct Scene;
    std::unique_ptr<Scene> scene;
};
