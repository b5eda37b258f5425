// Engine state, camera passes and lights on the shader back end. The pipeline
// keeps no matrices, lights or fog of its own: a pass stores them here, in the form
// the fixed-function pipeline would hold them (light positions in eye space, a
// slot's values surviving until it is set again), and each draw hands them to its
// program as uniforms.
#include <cmath>

#include "render/gl_objects.h"
#include "render/matrix4.h"
#include "render/shaders/shaders.h"

namespace render::shaders {
namespace {

PassState pass_state;

// What SaveState put aside: the GL state the 2D layer and the engine both change.
struct SavedState {
    GLboolean blend = GL_FALSE, depth_test = GL_FALSE, cull = GL_FALSE, scissor = GL_FALSE;
    GLboolean depth_mask = GL_TRUE;
    GLint blend_source = GL_ONE, blend_destination = GL_ZERO;
    GLint viewport[4] = {}, scissor_box[4] = {};
    bool saved = false;
};
SavedState saved_state;

// The last pass's view matrix multiplied by a light's own.
void LightToEye(const Light& light, float out[16]) { Multiply(pass_state.view, light.matrix, out); }

// GL refuses a cut-off outside 0..90 other than 180 and keeps the old one.
bool ValidCutoff(float cutoff) { return (cutoff >= 0 && cutoff <= 90) || cutoff == 180; }

} // namespace

PassState& Pass3D() { return pass_state; }

void SetEnabled(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

void OpenContext() {
    pass_state = PassState{};
    Identity(pass_state.projection);
    Identity(pass_state.view);
    // GL's first light starts white; the others black.
    for (int c = 0; c < 3; ++c)
        pass_state.lights[0].diffuse[c] = pass_state.lights[0].specular[c] = 1.0f;
    saved_state = SavedState{};
}

void CloseContext() {
    ForgetPrograms();
    ForgetMeshObjects();
    ForgetLayerObjects();
    ForgetStreams();
    ForgetAccumulation();
}

// Core and ES contexts have no automatic mipmaps: they are built after the upload.
TextureId CreateImageTexture(const TPixmap& rgba, bool filtered, bool mipmapped) {
    return gl::CreateImageTexture(rgba, filtered, mipmapped, gl::MipmapBuild::AfterUpload);
}

// ---- Engine state ----

void SaveState() {
    SavedState& s = saved_state;
    s.blend = glIsEnabled(GL_BLEND);
    s.depth_test = glIsEnabled(GL_DEPTH_TEST);
    s.cull = glIsEnabled(GL_CULL_FACE);
    s.scissor = glIsEnabled(GL_SCISSOR_TEST);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depth_mask);
    glGetIntegerv(GL_BLEND_SRC_RGB, &s.blend_source);
    glGetIntegerv(GL_BLEND_DST_RGB, &s.blend_destination);
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    glGetIntegerv(GL_SCISSOR_BOX, s.scissor_box);
    s.saved = true;
}

void RestoreState() {
    const SavedState& s = saved_state;
    if (!s.saved) return;
    SetEnabled(GL_BLEND, s.blend == GL_TRUE);
    SetEnabled(GL_DEPTH_TEST, s.depth_test == GL_TRUE);
    SetEnabled(GL_CULL_FACE, s.cull == GL_TRUE);
    SetEnabled(GL_SCISSOR_TEST, s.scissor == GL_TRUE);
    glDepthMask(s.depth_mask);
    glBlendFunc(static_cast<GLenum>(s.blend_source), static_cast<GLenum>(s.blend_destination));
    glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    glScissor(s.scissor_box[0], s.scissor_box[1], s.scissor_box[2], s.scissor_box[3]);
}

void Set3DState() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
#if VANTOR_GL_DESKTOP
    if (Dialect() == GlslDialect::Es300)
        glClearDepthf(1.0f);
    else
        glClearDepth(1.0);
#else
    glClearDepthf(1.0f);
#endif
    glDepthFunc(GL_LEQUAL); // texturing needs no switch: programs sample only a draw's layers
}

// Lines for front faces. A core context can only set both faces' mode (culled
// back faces stay away); ES has no polygon modes, and DrawSurface draws edges.
void SetWireframe(bool on) {
    pass_state.wireframe = on;
#if VANTOR_GL_DESKTOP
    if (Dialect() == GlslDialect::Core330) glPolygonMode(GL_FRONT_AND_BACK, on ? GL_LINE : GL_FILL);
#endif
}

// ---- A camera pass ----

void BeginPass(const Pass& pass, PassMatrices& matrices) {
    glViewport(pass.viewport[0], pass.viewport[1], pass.viewport[2], pass.viewport[3]);
    glScissor(pass.scissor[0], pass.scissor[1], pass.scissor[2], pass.scissor[3]);
    glClearColor(pass.clear_colour[0], pass.clear_colour[1], pass.clear_colour[2], 1.0f);
    GLbitfield clear = 0;
    if (pass.clear_colour_on) clear |= GL_COLOR_BUFFER_BIT;
    if (pass.clear_depth_on) {
        glDepthMask(GL_TRUE);
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear) glClear(clear);
    pass_state.fog = pass.fog;
    for (int i = 0; i < 3; ++i)
        pass_state.ambient[i] = pass.ambient[i];
    ProjectionMatrix(pass, pass_state.projection);
    for (int i = 0; i < 16; ++i) {
        pass_state.view[i] = pass.view[i];
        matrices.modelview[i] = pass.view[i];
        matrices.projection[i] = pass_state.projection[i];
    }
    for (int i = 0; i < 4; ++i)
        matrices.viewport[i] = pass.viewport[i];
}

// ---- Lights ----

void ClaimLightSlot(int slot, int light_type) {
    if (slot < 0 || slot >= max_lights) return;
    LightSlot& l = pass_state.lights[slot];
    l.enabled = true;
    const LightClaim claim = ClaimOf(light_type);
    l.specular[0] = l.specular[1] = l.specular[2] = claim.specular;
    if (claim.constant_attenuation) l.attenuation[0] = *claim.constant_attenuation;
    if (claim.spot_exponent) l.spot_exponent = *claim.spot_exponent;
}

void ReleaseLightSlot(int slot) {
    if (slot >= 0 && slot < max_lights) pass_state.lights[slot].enabled = false;
}

void SetLight(const Light& light) {
    if (light.slot < 0 || light.slot >= max_lights) return;
    LightSlot& l = pass_state.lights[light.slot];
    l.enabled = !light.hidden;
    if (light.hidden) return;
    float to_eye[16];
    LightToEye(light, to_eye);
    l.diffuse[0] = light.red;
    l.diffuse[1] = light.green;
    l.diffuse[2] = light.blue;
    // A direction along the entity's forward axis, or a point at its origin.
    const float direction[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    const float point[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    Transform(to_eye, light.type <= 1 ? direction : point, l.position);
    if (light.type > 1) l.attenuation[1] = light.linear_attenuation;
    if (light.type != 3) return;
    const float forward[4] = {0.0f, 0.0f, -1.0f, 0.0f}; // user +z in internal space
    float spot[4];
    Transform(to_eye, forward, spot);
    const float length = std::sqrt(spot[0] * spot[0] + spot[1] * spot[1] + spot[2] * spot[2]);
    for (int c = 0; c < 3; ++c)
        l.spot_direction[c] = length > 0 ? spot[c] / length : spot[c];
    if (ValidCutoff(light.cutoff)) l.spot_cutoff = light.cutoff;
}

} // namespace render::shaders
