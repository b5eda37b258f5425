/*
 * Builds the many-entity scene from mesh scene nodes. Opaque cubes share one cube mesh,
 * transparent ones share a second one with vertex alpha 128, and each own_mesh cube gets a fresh
 * mesh. The nodes of moving cubes are kept in Scene::moving. Frame turns those nodes by a fixed
 * step, then draws everything.
 */
#include "irrlicht_many_entities.h"

#include "irrlicht_window.h"

using namespace irr;

struct IrrlichtManyEntities::Scene {
    IrrlichtDevice* device = nullptr;
    std::vector<scene::ISceneNode*> moving;

    ~Scene() {
        if (device) device->drop();
    }
};

namespace {

// The edge is 2 * kSceneCubeHalfSize; the caller holds the created mesh's reference and must drop
// it.
scene::IMesh* CubeMesh(scene::ISceneManager* manager) {
    scene::IMesh* mesh = manager->getGeometryCreator()->createCubeMesh(
        core::vector3df(2 * scenes::kSceneCubeHalfSize));
    mesh->setHardwareMappingHint(scene::EHM_STATIC);
    return mesh;
}

video::SColor CubeColour(const scenes::SceneCube& cube) {
    // A nonzero brush overrides the cube's colour: red 255, green 60 per brush step, blue 0, so
    // brush 2 gives (255, 120, 0).
    if (cube.brush != 0) return video::SColor(255, 255, 60 * cube.brush, 0);
    return video::SColor(255, cube.red, cube.green, cube.blue);
}

} // namespace

IrrlichtManyEntities::IrrlichtManyEntities(const std::vector<scenes::SceneCube>& cubes, int width,
                                           int height)
    : scene(std::make_unique<Scene>()) {
    scene->device = irrlicht_window::Open(width, height);
    scene::ISceneManager* manager = scene->device->getSceneManager();
    manager->setAmbientLight(video::SColorf(0.5f, 0.5f, 0.5f)); // Vantor's default ambient light
    scene::IMesh* shared = CubeMesh(manager);
    scene::IMesh* shared_transparent = CubeMesh(manager);
    // 128 out of 255 is about half opacity for EMT_TRANSPARENT_VERTEX_ALPHA.
    manager->getMeshManipulator()->setVertexColorAlpha(shared_transparent, 128);
    for (const scenes::SceneCube& cube : cubes) {
        scene::IMesh* mesh = cube.own_mesh      ? CubeMesh(manager)
                             : cube.transparent ? shared_transparent
                                                : shared;
        if (cube.own_mesh && cube.transparent)
            manager->getMeshManipulator()->setVertexColorAlpha(mesh, 128);
        scene::IMeshSceneNode* node =
            manager->addMeshSceneNode(mesh, nullptr, -1, core::vector3df(cube.x, cube.y, cube.z));
        // The node holds its own reference to the mesh, so dropping the creator's reference leaves
        // the node as the owner.
        if (cube.own_mesh) mesh->drop();
        video::SMaterial& material = node->getMaterial(0);
        material.ColorMaterial = video::ECM_NONE;
        material.AmbientColor = material.DiffuseColor = CubeColour(cube);
        if (cube.transparent) material.MaterialType = video::EMT_TRANSPARENT_VERTEX_ALPHA;
        if (cube.moving) scene->moving.push_back(node);
    }
    // The shared meshes are dropped once, after every node that uses them holds its own reference.
    shared->drop();
    shared_transparent->drop();
    scene::ILightSceneNode* light = manager->addLightSceneNode();
    light->setLightType(video::ELT_DIRECTIONAL);
    light->setRotation(core::vector3df(45, 0, 0));
    irrlicht_window::AddGridCamera(manager, width, height);
}

IrrlichtManyEntities::~IrrlichtManyEntities() = default;

void IrrlichtManyEntities::Frame() {
    const core::vector3df turn(scenes::kTurnPitch, scenes::kTurnYaw, 0);
    // Rotations accumulate, so each Frame adds kTurnPitch and kTurnYaw to every moving node.
    for (scene::ISceneNode* node : scene->moving)
        node->setRotation(node->getRotation() + turn);
    video::IVideoDriver* driver = scene->device->getVideoDriver();
    driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
    scene->device->getSceneManager()->drawAll();
    driver->endScene();
}
