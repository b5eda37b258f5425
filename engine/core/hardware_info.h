// THardwareInfo: what the OpenGL implementation offers, probed once when the
// display opens, and a report of it on standard output or in "VantorLog.txt".
#pragma once
#include <string>

class THardwareInfo {
  public:
    static int ScreenWidth, ScreenHeight, ScreenDepth, ScreenHertz;
    static std::string Vendor, Renderer, OGLVersion, Extensions;
    static int VBOSupport, GLTCSupport, S3TCSupport, AnIsoSupport, MultiTexSupport, TexBlendSupport,
        CubemapSupport, DepthmapSupport, VPSupport, FPSupport, ShaderSupport, VSSupport, FSSupport,
        SLSupport;
    static int MaxTextures, MaxTexSize, MaxLights;

    static int GetInfo();
    static int DisplayInfo(int LogFile);

    // Reads the support flags from an extension string (plain substring search).
    static void ReadExtensionSupport(const std::string& extensions);
};
