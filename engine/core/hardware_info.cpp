/*
 * Copies the render device's description into THardwareInfo's statics and prints a report of them.
 * GetInfo takes the vendor, renderer, version, limits and the back-end and profile words. It then
 * derives every support flag from the extension string through ReadExtensionSupport. DisplayInfo
 * builds its lines from these statics, so it shows the last GetInfo call, or empty strings and
 * zeros before the first one. The report goes line by line to standard output through Print, or to
 * "VantorLog.txt".
 */
#include "core/hardware_info.h"

#include <vector>

#include "platform/log.h"
#include "platform/stream.h"
#include "render/device.h"

int THardwareInfo::ScreenWidth = 0;
int THardwareInfo::ScreenHeight = 0;
int THardwareInfo::ScreenDepth = 0;
int THardwareInfo::ScreenHertz = 0;
std::string THardwareInfo::Vendor;
std::string THardwareInfo::Renderer;
std::string THardwareInfo::OGLVersion;
std::string THardwareInfo::Extensions;
std::string THardwareInfo::BackEnd;
std::string THardwareInfo::Profile;
int THardwareInfo::VBOSupport = 0;
int THardwareInfo::GLTCSupport = 0;
int THardwareInfo::S3TCSupport = 0;
int THardwareInfo::AnIsoSupport = 0;
int THardwareInfo::MultiTexSupport = 0;
int THardwareInfo::TexBlendSupport = 0;
int THardwareInfo::CubemapSupport = 0;
int THardwareInfo::DepthmapSupport = 0;
int THardwareInfo::VPSupport = 0;
int THardwareInfo::FPSupport = 0;
int THardwareInfo::ShaderSupport = 0;
int THardwareInfo::VSSupport = 0;
int THardwareInfo::FSSupport = 0;
int THardwareInfo::SLSupport = 0;
int THardwareInfo::MaxTextures = 0;
int THardwareInfo::MaxTexSize = 0;
int THardwareInfo::MaxLights = 0;

namespace {

// The report's lines, in order.
std::vector<std::string> ReportLines() {
    // A header block of device strings and limits comes first; the extension names are appended
    // after it.
    std::vector<std::string> lines = {
        "Vantor Hardwareinfo:",
        "",
        "Vendor:         " + THardwareInfo::Vendor,
        "Renderer:       " + THardwareInfo::Renderer,
        "OpenGL-Version: " + THardwareInfo::OGLVersion,
        "Profile:        " + THardwareInfo::Profile,
        "Back end:       " + THardwareInfo::BackEnd,
        "",
        "Max Texture Units: " + std::to_string(THardwareInfo::MaxTextures),
        "Max Texture Size:  " + std::to_string(THardwareInfo::MaxTexSize),
        "Max Lights:        " + std::to_string(THardwareInfo::MaxLights),
        "",
        "OpenGL Extensions:",
    };
    // Each name followed by a space is one line; a last name without one is not written.
    const std::string& all = THardwareInfo::Extensions;
    size_t start = 0;
    // Consecutive spaces yield empty lines: "A  B " gives "A", "" and "B".
    for (size_t space = all.find(' '); space != std::string::npos; space = all.find(' ', start)) {
        lines.push_back(all.substr(start, space - start));
        start = space + 1;
    }
    lines.push_back("");
    lines.push_back("- Ready -");
    return lines;
}

// The words the report has always printed for the device's back end and profile.
const char* BackEndName(render::BackEndKind back_end) {
    // Any back end other than FixedFunction is reported as "shaders".
    return back_end == render::BackEndKind::FixedFunction ? "fixed-function" : "shaders";
}

const char* ProfileName(render::Profile profile) {
    switch (profile) {
    case render::Profile::Compatibility:
        return "compatibility";
    case render::Profile::Core:
        return "core";
    case render::Profile::ES:
        return "es";
    }
    // Reached only for a value outside the three enumerators, which leaves Profile empty.
    return "";
}
} // namespace

void THardwareInfo::ReadExtensionSupport(const std::string& extensions) {
    // This is a substring test, so a name that is the start of a longer extension name also
    // matches when only the longer one is listed.
    auto has = [&extensions](const char* name) {
        return extensions.find(name) != std::string::npos ? 1 : 0;
    };
    VBOSupport = has("GL_ARB_vertex_buffer_object");
    GLTCSupport = has("GL_ARB_texture_compression");
    S3TCSupport = has("GL_EXT_texture_compression_s3tc");
    AnIsoSupport = has("GL_EXT_texture_filter_anisotropic");
    MultiTexSupport = has("GL_ARB_multitexture");
    TexBlendSupport = has("GL_EXT_texture_env_combine");
    CubemapSupport = has("GL_ARB_texture_cube_map");
    DepthmapSupport = has("GL_ARB_depth_texture");
    VPSupport = has("GL_ARB_vertex_program");
    FPSupport = has("GL_ARB_fragment_program");
    ShaderSupport = has("GL_ARB_shader_objects");
    VSSupport = has("GL_ARB_vertex_shader");
    FSSupport = has("GL_ARB_fragment_shader");
    SLSupport = has("GL_ARB_shading_language_100");
    // ShaderSupport stays 1 only when the vertex and fragment shader extensions are both present
    // as well.
    if (VSSupport == 0 || FSSupport == 0) ShaderSupport = 0;
}

int THardwareInfo::GetInfo() {
    const render::DeviceInfo& device = render::Info();
    Vendor = device.vendor;
    Renderer = device.renderer;
    OGLVersion = device.version;
    Profile = ProfileName(device.profile);
    BackEnd = BackEndName(device.back_end);
    Extensions = device.extensions;
    // Reads the member just assigned, so the support flags always match the stored Extensions.
    ReadExtensionSupport(Extensions);
    MaxTextures = device.max_texture_units;
    MaxTexSize = device.max_texture_size;
    MaxLights = device.max_lights;
    return 0;
}

int THardwareInfo::DisplayInfo(int LogFile) {
    auto lines = ReportLines();
    // LogFile zero writes to standard output.
    if (!LogFile) {
        for (const auto& line : lines)
            Print(line);
        return 0;
    }
    auto log = WriteFile("VantorLog.txt");
    // A file that cannot be created is only logged; the result is 0 either way.
    if (!log) {
        DebugLog("Cannot create VantorLog.txt");
        return 0;
    }
    for (const auto& line : lines)
        log->WriteLine(line);
    log->Close();
    return 0;
}
