// THardwareInfo: what the render device and its OpenGL context offer, read when
// the display opens, and a report of it on standard output or in "VantorLog.txt".
#pragma once
#include <string>

class THardwareInfo {
  public:
    static int ScreenWidth, ScreenHeight, ScreenDepth, ScreenHertz;
    static std::string Vendor, Renderer, OGLVersion, Extensions;
    static std::string BackEnd; // the render device's back end: "fixed-function" or "shaders"
    static std::string Profile; // the context's: "compatibility", "core" or "es"
    static int VBOSupport, GLTCSupport, S3TCSupport, AnIsoSupport, MultiTexSupport, TexBlendSupport,
        CubemapSupport, DepthmapSupport, VPSupport, FPSupport, ShaderSupport, VSSupport, FSSupport,
        SLSupport;
    static int MaxTextures, MaxTexSize, MaxLights;

    static int GetInfo();
    static int DisplayInfo(int LogFile);

    // Reads the support flags from an extension string (plain substring search).
    static void ReadExtensionSupport(const std::string& extensions);
};
