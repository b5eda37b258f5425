// The OpenGL window the Irrlicht render peers draw in, opened as the benchmarks
// want it: no vertical sync, no mipmaps (Vantor's textures have none unless asked
// for), no log. Internal to the peers: it includes Irrlicht's headers.
#pragma once
#include <irrlicht.h>

#include <cmath>
#include <stdexcept>

namespace irrlicht_window {

inline irr::IrrlichtDevice* Open(int width, int height) {
    irr::SIrrlichtCreationParameters params;
    params.DriverType = irr::video::EDT_OPENGL;
    params.WindowSize = {static_cast<irr::u32>(width), static_cast<irr::u32>(height)};
    params.Bits = 32;
    params.Vsync = false;
    params.LoggingLevel = irr::ELL_NONE;
    irr::IrrlichtDevice* device = irr::createDeviceEx(params);
    if (!device) throw std::runtime_error("Irrlicht cannot open an OpenGL window");
    device->getVideoDriver()->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, false);
    return device;
}

// The grid benchmarks' camera: at the origin looking down +z, near 1, far 500, and
// 90 degrees across the window, as the Vantor side of those benchmarks sets it.
inline irr::scene::ICameraSceneNode* AddGridCamera(irr::scene::ISceneManager* manager, int width,
                                                   int height) {
    irr::scene::ICameraSceneNode* camera = manager->addCameraSceneNode(
        nullptr, irr::core::vector3df(0, 0, 0), irr::core::vector3df(0, 0, 1));
    camera->setNearValue(1);
    camera->setFarValue(500);
    camera->setAspectRatio(static_cast<float>(width) / height);
    camera->setFOV(2 * std::atan(static_cast<float>(height) / width));
    return camera;
}

} // namespace irrlicht_window
