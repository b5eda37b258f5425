/*
 * Creates an Irrlicht null-driver device once, which is dropped when Scene goes. Load reads a mesh
 * through the scene manager, counts its first frame's triangles and removes the mesh from the
 * cache, so the next Load of that path reads the file again.
 */
#include "irrlicht_3ds_peer.h"

#include <irrlicht.h>

struct Irrlicht3DSPeer::Scene {
    irr::IrrlichtDevice* device = nullptr;

    ~Scene() {
        if (device) device->drop();
    }
};

Irrlicht3DSPeer::Irrlicht3DSPeer() : scene(std::make_unique<Scene>()) {
    irr::SIrrlichtCreationParameters params;
    params.DriverType = irr::video::EDT_NULL;
    params.LoggingLevel = irr::ELL_NONE;
    scene->device = irr::createDeviceEx(params);
}

Irrlicht3DSPeer::~Irrlicht3DSPeer() = default;

int Irrlicht3DSPeer::Load(const std::string& path) {
    irr::scene::ISceneManager* manager = scene->device->getSceneManager();
    irr::scene::IAnimatedMesh* mesh = manager->getMesh(path.c_str());
    if (!mesh) return -1;
    int triangles = 0;
    irr::scene::IMesh* frame = mesh->getMesh(0);
    for (irr::u32 b = 0; b < frame->getMeshBufferCount(); ++b)
        triangles += static_cast<int>(frame->getMeshBuffer(b)->getIndexCount() / 3);
    manager->getMeshCache()->removeMesh(mesh); // the cache holds the only reference
    return triangles;
}
