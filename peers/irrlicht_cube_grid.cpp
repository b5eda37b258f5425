/*
 * Opens the window through irrlicht_window::Open and adds one Irrlicht cube scene node per
 * GridCube, coloured through its material, then a grid camera. Frame clears to black, draws every
 * node and ends the scene.
 */
#include "irrlicht_cube_grid.h"

#include "irrlicht_window.h"

using namespace irr;

struct IrrlichtCubeGrid::Scene {
    IrrlichtDevice* device = nullptr;

    ~Scene() {
        if (device) device->drop();
    }
};

IrrlichtCubeGrid::IrrlichtCubeGrid(const std::vector<scenes::GridCube>& cubes, int width,
                                   int height)
    : scene(std::make_unique<Scene>()) {
    scene->device = irrlicht_window::Open(width, height);
    scene::ISceneManager* manager = scene->device->getSceneManager();
    manager->setAmbientLight(video::SColorf(0.5f, 0.5f, 0.5f)); // Vantor's default ambient light
    for (const scenes::GridCube& cube : cubes) {
        scene::IMeshSceneNode* node = manager->addCubeSceneNode(
            2 * scenes::kGridHalfSize, nullptr, -1, core::vector3df(cube.x, cube.y, cube.z));
        // An alpha of 0.5 gives 127 (127.5 truncated), and 1 gives 255.
        const auto alpha = static_cast<u32>(255 * cube.alpha);
        const video::SColor colour(alpha, cube.red, cube.green, cube.blue);
        node->getMesh()->setHardwareMappingHint(scene::EHM_STATIC);
        video::SMaterial& material = node->getMaterial(0);
        // ECM_NONE makes lighting take the ambient and diffuse colours set below instead of the
        // vertex colours.
        material.ColorMaterial = video::ECM_NONE;
        material.AmbientColor = material.DiffuseColor = colour;
        if (cube.alpha < 1) {
            // EMT_TRANSPARENT_VERTEX_ALPHA blends by vertex alpha, so the cube's mesh vertices are
            // given the cube's alpha.
            manager->getMeshManipulator()->setVertexColorAlpha(node->getMesh(), alpha);
            material.MaterialType = video::EMT_TRANSPARENT_VERTEX_ALPHA;
        }
    }
    irrlicht_window::AddGridCamera(manager, width, height);
}

IrrlichtCubeGrid::~IrrlichtCubeGrid() = default;

void IrrlichtCubeGrid::Frame() {
    video::IVideoDriver* driver = scene->device->getVideoDriver();
    driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
    scene->device->getSceneManager()->drawAll();
    driver->endScene();
}
