// The shader back end's pieces, gathered into its table by table.cpp: programs
// built per state key (programs.cpp), engine state, passes and lights (state.cpp),
// mesh surfaces (mesh.cpp) and the 2D layer (layer2d.cpp). Runs on an OpenGL 3.3
// core-profile or OpenGL ES 3.0 context: vertex arrays and buffers only, every
// transform and colour computed in GLSL.
#pragma once
#include <string>

#include "render/device.h"
#include "render/gl_api.h"
#include "render/shaders/shader_source.h"

namespace render::shaders {

// A linked program for one state key and the locations of its uniforms (-1 where
// the key left a uniform out).
struct MeshProgram {
    GLuint id = 0;
    GLint model_view = -1, projection = -1, normal_matrix = -1;
    GLint scene_ambient = -1, material_ambient = -1, material_diffuse = -1;
    GLint material_specular = -1, shininess = -1;
    GLint light_position = -1, light_diffuse = -1, light_specular = -1;
    GLint light_attenuation = -1, spot_direction = -1, spot_cos_cutoff = -1, spot_exponent = -1;
    GLint texture_matrix[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    GLint fog_start = -1, fog_end = -1, fog_color = -1;
    GLint color = -1; // the one colour of a surface lit by ambient light alone
};

// The 2D layer's program: pixel positions, optionally textured, colour modulated.
struct FlatProgram {
    GLuint id = 0;
    GLint projection = -1, alpha_reference = -1;
};

GlslDialect Dialect();
GLuint Link(const std::string& vertex, const std::string& fragment); // 0 when refused
const MeshProgram& ProgramFor(const ShaderKey& key); // built on first use, then cached
const FlatProgram& Program2D(bool textured, LayerAlphaTest test);
void ForgetPrograms(); // the context is gone

// One light slot as the fixed-function pipeline would hold it: the values a claim
// and the last SetLight left, the position and spot direction in eye space.
struct LightSlot {
    bool enabled = false;
    float position[4] = {0, 0, 1, 0};
    float diffuse[3] = {0, 0, 0};
    float specular[3] = {0, 0, 0};
    float attenuation[3] = {1, 0, 0}; // constant, linear, quadratic
    float spot_direction[3] = {0, 0, -1};
    float spot_cutoff = 180;
    float spot_exponent = 0;
};

// What the pass being drawn set, for the draws inside it.
struct PassState {
    float projection[16];
    float view[16];
    float ambient[3] = {0.5f, 0.5f, 0.5f};
    Fog fog;
    LightSlot lights[max_lights];
    bool wireframe = false;
    GLenum blend_source = GL_SRC_ALPHA, blend_destination = GL_ONE_MINUS_SRC_ALPHA;
};
PassState& Pass3D();

// Streams client-memory data into a buffer of the given slot of a ring, for the
// paths that hand the device arrays rather than buffer objects. Returns the buffer.
GLuint StreamBuffer(GLenum target, int slot, const void* data, std::size_t bytes);
void ForgetStreams();

void SetEnabled(GLenum capability, bool on);

void OpenContext();
void CloseContext();
TextureId CreateImageTexture(const TPixmap& rgba, bool filtered, bool mipmapped);
void SaveState();
void RestoreState();
void Set3DState();
void SetWireframe(bool on);
void BeginPass(const Pass& pass, PassMatrices& matrices);
void ClaimLightSlot(int slot, int light_type);
void ReleaseLightSlot(int slot);
void SetLight(const Light& light);
bool HasAccumulation();
void ClearAccumulation();
void Accumulate(float weight);
void ReturnAccumulation();

int TextureUnits();
void BeginMesh(bool depth_tested);
void DrawSurface(const DrawItem& item);
void EndMesh();
void ForgetMeshObjects();
void ForgetAccumulation();

void Init2D(int width, int height, int blend);
void Set2DView(int width, int height);
void Set2DBlend(int blend);
void Draw2DQuads(TextureId texture, const Vertex2D* vertices, int quads, const std::string* label);
void Draw2DGlyphs(TextureId font, const float colour[4], bool alpha_test, const Vertex2D* vertices,
                  int quads);
void DrawOverlayText(const OverlayText& text);
void ForgetLayerObjects();
void WindowSize(int& width, int& height); // the picture the 2D layer was set up for

} // namespace render::shaders
