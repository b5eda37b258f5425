/*
 * Copies the triangles into an Irrlicht mesh on a null-driver device, adds the mesh as a scene
 * node and builds a triangle selector over it, timing only that build. Move and Pick then query
 * the scene collision manager against this selector. Scene drops the selector, then the mesh, then
 * the device.
 */
#include "irrlicht_peer.h"

#include <irrlicht.h>

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace {

irr::core::vector3df V(const IrrlichtPeer::Point& p) { return {p[0], p[1], p[2]}; }

// Irrlicht's buffers number vertices in 16 bits: 20,000 triangles per buffer.
irr::scene::SMesh* MeshOf(const std::vector<IrrlichtPeer::Triangle>& triangles) {
    // Each triangle adds three unshared vertices, so a buffer holds at most 60,000, within u16
    // range; 45,000 triangles give buffers of 20,000, 20,000 and 5,000.
    constexpr std::size_t per_buffer = 20000;
    auto* mesh = new irr::scene::SMesh;
    for (std::size_t first = 0; first < triangles.size(); first += per_buffer) {
        auto* buffer = new irr::scene::SMeshBuffer;
        const std::size_t last = std::min(triangles.size(), first + per_buffer);
        for (std::size_t t = first; t < last; ++t) {
            for (const IrrlichtPeer::Point& p : triangles[t]) {
                buffer->Indices.push_back(static_cast<irr::u16>(buffer->Vertices.size()));
                // Every vertex gets the same +y normal, white colour and zero texture coordinates.
                buffer->Vertices.push_back(irr::video::S3DVertex(
                    p[0], p[1], p[2], 0, 1, 0, irr::video::SColor(255, 255, 255, 255), 0, 0));
            }
        }
        buffer->recalculateBoundingBox();
        mesh->addMeshBuffer(buffer);
        // The mesh keeps its own reference to the buffer, so dropping it here leaves the mesh as
        // the owner.
        buffer->drop();
    }
    mesh->recalculateBoundingBox();
    return mesh;
}

} // namespace

struct IrrlichtPeer::Scene {
    irr::IrrlichtDevice* device = nullptr;
    irr::scene::ISceneCollisionManager* manager = nullptr;
    irr::scene::SMesh* mesh = nullptr;
    irr::scene::ITriangleSelector* selector = nullptr;

    ~Scene() {
        if (selector) selector->drop();
        if (mesh) mesh->drop();
        if (device) device->drop();
    }
};

IrrlichtPeer::IrrlichtPeer(const std::vector<Triangle>& triangles, bool octree)
    : scene(std::make_unique<Scene>()) {
    irr::SIrrlichtCreationParameters params;
    params.DriverType = irr::video::EDT_NULL;
    params.LoggingLevel = irr::ELL_NONE;
    scene->device = irr::createDeviceEx(params);
    auto* manager = scene->device->getSceneManager();
    scene->manager = manager->getSceneCollisionManager();
    scene->mesh = MeshOf(triangles);
    auto* node = manager->addMeshSceneNode(scene->mesh);
    // No drawAll ever runs to update the node's absolute transform, so it is updated here before
    // the selector reads it.
    node->updateAbsolutePosition();
    const auto start = std::chrono::steady_clock::now();
    // 32 is the octree selector's minimum number of polygons per node.
    scene->selector = octree ? manager->createOctreeTriangleSelector(scene->mesh, node, 32)
                             : manager->createTriangleSelector(scene->mesh, node);
    selector_build_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

IrrlichtPeer::~IrrlichtPeer() = default;

IrrlichtPeer::Point IrrlichtPeer::Move(const Point& centre, const Point& radii,
                                       const Point& velocity, const Point& gravity) {
    irr::core::triangle3df triangle;
    irr::core::vector3df hit;
    bool falling = false;
    irr::scene::ISceneNode* hit_node = nullptr;
    // 0.0005f is the sliding value given to Irrlicht; the hit triangle, point, falling flag and
    // node are not used.
    const auto end = scene->manager->getCollisionResultPosition(
        scene->selector, V(centre), V(radii), V(velocity), triangle, hit, falling, hit_node,
        0.0005f, V(gravity));
    return {end.X, end.Y, end.Z};
}

bool IrrlichtPeer::Pick(const Point& from, const Point& to, Point& point) {
    irr::core::vector3df hit;
    irr::core::triangle3df triangle;
    irr::scene::ISceneNode* hit_node = nullptr;
    // When the line from..to hits nothing, point is left untouched and false is returned.
    if (!scene->manager->getCollisionPoint({V(from), V(to)}, scene->selector, hit, triangle,
                                           hit_node))
        return false;
    point = {hit.X, hit.Y, hit.Z};
    return true;
}
