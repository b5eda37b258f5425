// The OpenGL window the Irrlicht render peers draw in, opened as the benchmarks
// want it: no vertical sync, no mipmaps (Vantor's textures have none unless asked
// for), no log. Internal to the peers: it includes Irrlicht's headers.
#pragma once
#include <irrlicht.h>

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

} // namespace irrlicht_window
