// Irrlicht3DSPeer: Irrlicht 1.8's 3DS loader, reached through its scene manager's
// getMesh as a program would, as the peer the 3DS loading benchmark times Vantor's
// LoadMesh against. It runs on Irrlicht's null driver: no display needed; the
// null driver still decodes the texture maps a model names (once: Irrlicht keeps
// them, as Vantor keeps its loaded textures).
#pragma once
#include <memory>
#include <string>

class Irrlicht3DSPeer {
  public:
    Irrlicht3DSPeer();
    ~Irrlicht3DSPeer();
    Irrlicht3DSPeer(const Irrlicht3DSPeer&) = delete;
    Irrlicht3DSPeer& operator=(const Irrlicht3DSPeer&) = delete;

    // Reads the file afresh (never from Irrlicht's mesh cache) and frees the mesh;
    // returns its triangle count, or -1 when Irrlicht cannot read it.
    int Load(const std::string& path);

  private:
    struct Scene;
    std::unique_ptr<Scene> scene;
};
