/*
 * Wraps one Irrlicht null-driver device and at most one skinned mesh read from a B3D file. Load
 * drops the previous mesh and keeps the new one only if it is a skinned mesh. The counts, Bounds
 * and Joints read that mesh and give zero or an empty list when none is held. Pose animates and
 * skins the mesh in place, so a Bounds after Pose sees the posed vertices.
 */
#include "irrlicht_b3d_peer.h"

#include <irrlicht.h>

#include <algorithm>

struct IrrlichtB3DPeer::Scene {
    irr::IrrlichtDevice* device = nullptr;
    irr::scene::ISceneManager* manager = nullptr;
    irr::scene::ISkinnedMesh* mesh = nullptr;

    // The cache holds the only reference to a loaded mesh; removing it frees it.
    void Drop() {
        if (mesh) manager->getMeshCache()->removeMesh(mesh);
        mesh = nullptr;
    }

    ~Scene() {
        // The mesh is removed before the device is dropped, because Drop goes through the manager,
        // which belongs to the device.
        Drop();
        if (device) device->drop();
    }
};

IrrlichtB3DPeer::IrrlichtB3DPeer() : scene(std::make_unique<Scene>()) {
    irr::SIrrlichtCreationParameters params;
    params.DriverType = irr::video::EDT_NULL;
    params.LoggingLevel = irr::ELL_NONE;
    scene->device = irr::createDeviceEx(params);
    scene->manager = scene->device->getSceneManager();
}

IrrlichtB3DPeer::~IrrlichtB3DPeer() = default;

bool IrrlichtB3DPeer::Load(const std::string& path) {
    scene->Drop();
    irr::scene::IAnimatedMesh* mesh = scene->manager->getMesh(path.c_str());
    scene->mesh = dynamic_cast<irr::scene::ISkinnedMesh*>(mesh);
    // A mesh that loads but is not skinned is taken out of the cache at once, so it is neither
    // kept nor found by a later getMesh of that path.
    if (mesh && !scene->mesh) scene->manager->getMeshCache()->removeMesh(mesh);
    return scene->mesh != nullptr;
}

int IrrlichtB3DPeer::VertexCount() const {
    int count = 0;
    for (irr::u32 b = 0; scene->mesh && b < scene->mesh->getMeshBufferCount(); ++b)
        count += static_cast<int>(scene->mesh->getMeshBuffer(b)->getVertexCount());
    return count;
}

int IrrlichtB3DPeer::TriangleCount() const {
    int count = 0;
    for (irr::u32 b = 0; scene->mesh && b < scene->mesh->getMeshBufferCount(); ++b)
        count += static_cast<int>(scene->mesh->getMeshBuffer(b)->getIndexCount() / 3);
    return count;
}

void IrrlichtB3DPeer::Pose(float frame) {
    if (!scene->mesh) return;
    scene->mesh->animateMesh(frame, 1.0f);
    scene->mesh->skinMesh();
}

IrrlichtB3DPeer::Box IrrlichtB3DPeer::Bounds() const {
    // The box starts inverted so the first vertex sets both corners; with no mesh it stays at min
    // 1e30, max -1e30.
    Box box{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
    for (irr::u32 b = 0; scene->mesh && b < scene->mesh->getMeshBufferCount(); ++b) {
        const irr::scene::IMeshBuffer* buffer = scene->mesh->getMeshBuffer(b);
        for (irr::u32 v = 0; v < buffer->getVertexCount(); ++v) {
            const irr::core::vector3df& p = buffer->getPosition(v);
            const Point at{p.X, p.Y, p.Z};
            for (std::size_t k = 0; k < 3; ++k) {
                box.min[k] = std::min(box.min[k], at[k]);
                box.max[k] = std::max(box.max[k], at[k]);
            }
        }
    }
    return box;
}

std::vector<std::string> IrrlichtB3DPeer::Joints() const {
    std::vector<std::string> joints;
    if (!scene->mesh) return joints;
    const auto& all = scene->mesh->getAllJoints();
    for (irr::u32 j = 0; j < all.size(); ++j) {
        std::string parent;
        // The parent is found by scanning every joint's children for this one; a joint that is
        // nobody's child keeps an empty parent and gives "name<".
        for (irr::u32 p = 0; p < all.size(); ++p)
            for (irr::u32 c = 0; c < all[p]->Children.size(); ++c)
                if (all[p]->Children[c] == all[j]) parent = all[p]->Name.c_str();
        joints.push_back(std::string(all[j]->Name.c_str()) + "<" + parent);
    }
    return joints;
}
