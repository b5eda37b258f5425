// Fixed-function engine state, camera passes, lights and the accumulation buffer.
#include <string>

#include "platform/pixmap.h"

#include "render/fixed_function/fixed_function.h"
#include "render/gl_api.h"
#include "render/gl_objects.h"

namespace render::fixed_function {

float pass_ambient[3] = {0.5f, 0.5f, 0.5f};

namespace {

// The colour matrix stack exists only with the imaging subset; pushing it elsewhere
// would raise an error and push the texture stack a second time. (GLEW's own flag
// claims the subset wherever its entry points exist, so ask the extension string.)
bool HasColorMatrix() { return Info().extensions.find("GL_ARB_imaging") != std::string::npos; }

// Every server attribute group: the twenty defined bits.
constexpr GLbitfield ALL_SERVER_ATTRIB_BITS = 0x000FFFFF;

const GLenum matrix_stacks[] = {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE, GL_COLOR};

// Runs an accumulation-buffer operation over the whole window, whatever scissor
// box the last camera or the 2D layer left.
template <class Op> void OnWholeWindow(Op op) {
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    glDisable(GL_SCISSOR_TEST);
    op();
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

GLenum LightName(int slot) { return static_cast<GLenum>(GL_LIGHT0 + slot); }

} // namespace

void OpenContext() {}
void CloseContext() { ForgetBoundTexture(); }

// ---- Engine state ----

void SaveState() {
    glPushAttrib(ALL_SERVER_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    for (GLenum stack : matrix_stacks) {
        if (stack == GL_COLOR && !HasColorMatrix()) continue;
        glMatrixMode(stack);
        glPushMatrix();
    }
}

void RestoreState() {
    glPopClientAttrib();
    glPopAttrib();
    for (GLenum stack : matrix_stacks) {
        if (stack == GL_COLOR && !HasColorMatrix()) continue;
        glMatrixMode(stack);
        glPopMatrix();
    }
}

void Set3DState() {
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_FOG);
    glEnable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_NORMALIZE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glAlphaFunc(GL_GEQUAL, 0.5f);
    glDisable(GL_TEXTURE_2D);
}

void SetWireframe(bool on) { glPolygonMode(GL_FRONT, on ? GL_LINE : GL_FILL); }

// ---- A camera pass ----

namespace {

// The scissor box keeps the clear inside the viewport (and its scissor rectangle).
void Clear(const Pass& pass) {
    if (pass.clear_colour_on && pass.clear_depth_on) {
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (pass.clear_colour_on) {
        glClear(GL_COLOR_BUFFER_BIT);
    } else if (pass.clear_depth_on) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
}

void ApplyFog(const Fog& fog) {
    if (!fog.on) {
        glDisable(GL_FOG);
        return;
    }
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, fog.start);
    glFogf(GL_FOG_END, fog.end);
    const GLfloat color[4] = {fog.red, fog.green, fog.blue, 1.0f};
    glFogfv(GL_FOG_COLOR, color);
}

} // namespace

void BeginPass(const Pass& pass, PassMatrices& matrices) {
    glViewport(pass.viewport[0], pass.viewport[1], pass.viewport[2], pass.viewport[3]);
    glScissor(pass.scissor[0], pass.scissor[1], pass.scissor[2], pass.scissor[3]);
    glClearColor(pass.clear_colour[0], pass.clear_colour[1], pass.clear_colour[2], 1.0f);
    Clear(pass);
    ApplyFog(pass.fog);
    for (int i = 0; i < 3; ++i)
        pass_ambient[i] = pass.ambient[i];

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (pass.projection == PROJ_PERSPECTIVE) {
        glFrustum(pass.left, pass.right, pass.bottom, pass.top, pass.near_dist, pass.far_dist);
    } else if (pass.projection == PROJ_ORTHOGRAPHIC) {
        glOrtho(pass.left, pass.right, pass.bottom, pass.top, pass.near_dist, pass.far_dist);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(pass.view);

    glGetDoublev(GL_MODELVIEW_MATRIX, matrices.modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, matrices.projection);
    glGetIntegerv(GL_VIEWPORT, matrices.viewport);
}

// ---- Lights ----

// Specular, constant attenuation and spot exponent are set only here.
void ClaimLightSlot(int slot, int light_type) {
    const GLenum n = LightName(slot);
    glEnable(n);
    const LightClaim claim = ClaimOf(light_type);
    const GLfloat specular[4] = {claim.specular, claim.specular, claim.specular, 1.0f};
    glLightfv(n, GL_SPECULAR, specular);
    if (claim.constant_attenuation)
        glLightf(n, GL_CONSTANT_ATTENUATION, *claim.constant_attenuation);
    if (claim.spot_exponent) glLightf(n, GL_SPOT_EXPONENT, *claim.spot_exponent);
}

void ReleaseLightSlot(int slot) { glDisable(LightName(slot)); }

// The values are given in the light's own space; the view is loaded.
void SetLight(const Light& light) {
    const GLenum n = LightName(light.slot);
    if (light.hidden) {
        glDisable(n);
        return;
    }
    glEnable(n);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixf(light.matrix);

    const GLfloat diffuse[4] = {light.red, light.green, light.blue, 1.0f};
    glLightfv(n, GL_DIFFUSE, diffuse);
    // A direction along the entity's forward axis, or a point at its origin.
    const GLfloat direction[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    const GLfloat point[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glLightfv(n, GL_POSITION, light.type <= 1 ? direction : point);
    if (light.type > 1) glLightf(n, GL_LINEAR_ATTENUATION, light.linear_attenuation);
    if (light.type == 3) {
        const GLfloat forward[3] = {0.0f, 0.0f, -1.0f}; // user +z in internal space
        glLightfv(n, GL_SPOT_DIRECTION, forward);
        glLightf(n, GL_SPOT_CUTOFF, light.cutoff);
    }
    glPopMatrix();
}

// ---- The picture ----

// Rows read as RGB straight into the pixmap, the pack state kept on the client
// attribute stack. OpenGL's rows run bottom-up; they are read top-down.
void ReadBackBuffer(int width, int height, TPixmap& rgb) {
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLint read_buffer = GL_BACK;
    glGetIntegerv(GL_READ_BUFFER, &read_buffer);
    glReadBuffer(GL_BACK);
    for (int y = 0; y < height; ++y)
        glReadPixels(0, height - 1 - y, width, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.PixelPtr(0, y));
    glReadBuffer(read_buffer);
    glPopClientAttrib();
}

// The driver builds an image texture's mipmaps as its level 0 is uploaded.
TextureId CreateImageTexture(const TPixmap& rgba, bool filtered, bool mipmapped) {
    return gl::CreateImageTexture(rgba, filtered, mipmapped, gl::MipmapBuild::OnUpload);
}

// ---- Accumulation ----

bool HasAccumulation() {
    GLint bits = 0;
    glGetIntegerv(GL_ACCUM_RED_BITS, &bits);
    return bits > 0;
}

void ClearAccumulation() {
    OnWholeWindow([] { glClear(GL_ACCUM_BUFFER_BIT); });
}

void Accumulate(float weight) {
    OnWholeWindow([weight] { glAccum(GL_ACCUM, weight); });
}

void ReturnAccumulation() {
    OnWholeWindow([] { glAccum(GL_RETURN, 1.0f); });
    glFlush();
}

} // namespace render::fixed_function
