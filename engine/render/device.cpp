// The device's entry points: the context's life, what it offers, and each drawing
// call forwarded to the back end chosen when the context opened.
#include "render/device.h"

#include <cstdio>

#include "render/back_end.h"
#include "render/gl_objects.h"
#include "render/matrix4.h"
#include "render/projection.h"

namespace render {
namespace {

// Null while no context is open. Every forwarding function below checks it, so a call without a
// context does nothing and returns a fixed default.
const BackEnd* back_end = nullptr; // set while a context is open
// Refilled from scratch on each OpenContext. CloseContext leaves it, so Info() still reports the
// last context after it closes.
DeviceInfo info;
// Set only after loading succeeds, so a failed glewInit is tried again on the next OpenContext.
bool loader_ready = false;

std::string GLString(GLenum name) {
    const GLubyte* text = glGetString(name);
    // A null answer, as for a name the context does not know, reads as an empty string.
    return text ? reinterpret_cast<const char*>(text) : "";
}

int GLInteger(GLenum name) {
    // Starts at 0, so a query that writes nothing reads as 0.
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// GLEW, once per process; later contexts share its entry points. A browser's
// WebGL needs no loader.
void LoadEntryPoints() {
    if (loader_ready) return;
#if VANTOR_GL_DESKTOP
    // GLEW then looks up every entry point instead of trusting the extension string, which core
    // contexts no longer give through glGetString.
    glewExperimental = GL_TRUE;
    const GLenum status = glewInit();
    // GLEW_ERROR_NO_GLX_DISPLAY is counted as loaded, like GLEW_OK.
    if (status != GLEW_OK && status != GLEW_ERROR_NO_GLX_DISPLAY) {
        std::fprintf(stderr, "Cannot load OpenGL extensions: %s\n",
                     reinterpret_cast<const char*>(glewGetErrorString(status)));
        // OpenContext carries on after this return; only loader_ready stays false.
        return;
    }
#endif
    loader_ready = true;
}

// Core and ES contexts list their extensions one by one, and have neither
// fixed-function units and lights nor an accumulation buffer to ask about.
void ReadShaderContextInfo() {
    info.extensions.clear();
    const int count = GLInteger(GL_NUM_EXTENSIONS);
    for (int i = 0; i < count; ++i) {
        const GLubyte* name = glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
        // The names are joined space-separated, like the single string a compatibility context
        // gives.
        if (name) info.extensions += reinterpret_cast<const char*>(name) + std::string(" ");
    }
    // Fixed at 8, the layers the shader back end draws, not asked of the driver.
    info.max_texture_units = 8;
    info.max_lights = max_lights;
    GLint alpha = 0;
#if VANTOR_GL_DESKTOP
    // The default framebuffer's back buffer is named GL_BACK_LEFT on a desktop core context and
    // GL_BACK on ES.
    const GLenum back = info.profile == Profile::ES ? GL_BACK : GL_BACK_LEFT;
#else
    const GLenum back = GL_BACK;
#endif
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, back,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    // alpha stays 0 when the query writes nothing, which reads as no alpha.
    info.display_alpha = alpha > 0;
    info.accumulation = false;
}

void ReadInfo(Profile profile) {
    // Reset first, so no value from an earlier context survives; fields set only on some paths,
    // such as fragment_counting, keep their defaults otherwise.
    info = DeviceInfo{};
    info.profile = profile;
    // Compatibility contexts get the fixed-function back end; core and ES contexts get shaders.
    info.back_end =
        profile == Profile::Compatibility ? BackEndKind::FixedFunction : BackEndKind::Shaders;
    info.vendor = GLString(GL_VENDOR);
    info.renderer = GLString(GL_RENDERER);
    info.version = GLString(GL_VERSION);
    info.shading_language = GLString(GL_SHADING_LANGUAGE_VERSION);
    info.max_texture_size = GLInteger(GL_MAX_TEXTURE_SIZE);
    info.buffers = BuffersAvailable();
    info.framebuffers = FramebuffersAvailable();
#if VANTOR_GL_DESKTOP
    // On desktop, blitting depends on GLEW having found glBlitFramebuffer; OpenGL ES 3.0 always
    // has it.
    info.blit = glBlitFramebuffer != nullptr;
    info.fragment_counting = GLEW_ARB_pipeline_statistics_query;
#else
    info.blit = true;
#endif
    // Core and ES contexts stop here; the queries below use names that only compatibility contexts
    // answer.
    if (info.profile != Profile::Compatibility) {
        ReadShaderContextInfo();
        return;
    }
#if VANTOR_GL_DESKTOP
    info.extensions = GLString(GL_EXTENSIONS);
    info.max_texture_units = GLInteger(GL_MAX_TEXTURE_UNITS);
    info.max_lights = GLInteger(GL_MAX_LIGHTS);
    info.display_alpha = GLInteger(GL_ALPHA_BITS) > 0;
    info.accumulation = GLInteger(GL_ACCUM_RED_BITS) > 0;
#endif
}

} // namespace

// ---- Context ----

void OpenContext(Profile profile) {
    // Opening again closes the current context first, so its back end is told before the table
    // changes.
    if (back_end) CloseContext();
    LoadEntryPoints();
#if !VANTOR_GL_DESKTOP
    profile = Profile::ES; // WebGL 2 is OpenGL ES 3.0, drawn with shaders
#endif
    // Must come before the table is chosen, because the choice reads info.back_end.
    ReadInfo(profile);
#if VANTOR_GL_DESKTOP
    back_end =
        info.back_end == BackEndKind::FixedFunction ? &fixed_function::Table() : &shaders::Table();
#else
    back_end = &shaders::Table();
#endif
    // Runs last, after info is filled and back_end is set.
    back_end->open_context();
}

void CloseContext() {
    if (!back_end) return;
    // The back end forgets its state first, then the shared object records; only then does
    // back_end go null, which turns every later call into a no-op.
    back_end->close_context();
    ForgetObjects();
    back_end = nullptr;
}

bool ContextOpen() { return back_end != nullptr; }

const DeviceInfo& Info() { return info; }

int MaxTextureSize() { return info.max_texture_size; }

int PowerOfTwoAtLeast(int n) {
    // The smallest power of two not below n: 300 gives 512, 512 gives 512, and any n up to 1 gives
    // 1.
    int size = 1;
    while (size < n)
        size *= 2;
    return size;
}

// ---- Forwarded to the back end; nothing to make or draw without a context ----

TextureId CreateTexture(TextureShape shape) {
    // Without a context a texture request gets DeadTexture(), while CreateImageTexture and
    // CreateBuffers below give 0.
    return back_end ? back_end->create_texture(shape) : DeadTexture();
}
void UploadTextureLevel(TextureId texture, CubeFace face, int level, const TPixmap& rgba) {
    if (back_end) back_end->upload_texture_level(texture, face, level, rgba);
}
void RebuildMipmaps(TextureId texture) {
    if (back_end) back_end->rebuild_mipmaps(texture);
}
void CopyPictureToTexture(TextureId texture, CubeFace face, int level, int x, int y, int width,
                          int height) {
    if (back_end) back_end->copy_picture_to_texture(texture, face, level, x, y, width, height);
}
void DeleteTexture(TextureId texture) {
    if (back_end) back_end->delete_texture(texture);
}
TextureId CreateImageTexture(const TPixmap& rgba, bool filtered, bool mipmapped) {
    return back_end ? back_end->create_image_texture(rgba, filtered, mipmapped) : 0;
}

BuffersId CreateBuffers() { return back_end ? back_end->create_buffers() : 0; }
void FillBuffer(BuffersId buffers, BufferSlot slot, const void* data, std::size_t bytes) {
    if (back_end) back_end->fill_buffer(buffers, slot, data, bytes);
}
void DeleteBuffers(BuffersId buffers) {
    if (back_end) back_end->delete_buffers(buffers);
}

bool DrawIntoTexture(TextureId texture, CubeFace face, int width, int height) {
    return back_end && back_end->draw_into_texture(texture, face, width, height);
}
void DrawIntoDisplay(TextureId texture, CubeFace face) {
    if (back_end) back_end->draw_into_display(texture, face);
}
void Copy2DCell(TextureId texture, int x, int y, int width, int height, int left, int top,
                int right, int bottom, int view_height) {
    if (back_end)
        back_end->copy_2d_cell(texture, x, y, width, height, left, top, right, bottom, view_height);
}

void ReadBackBuffer(int width, int height, TPixmap& rgb) {
    if (back_end) back_end->read_back_buffer(width, height, rgb);
}
void Finish() {
    if (back_end) back_end->finish();
}
// Without a context no count starts, and the count read back is 0.
bool BeginFragmentCount() { return back_end && back_end->begin_fragment_count(); }
std::uint64_t EndFragmentCount() { return back_end ? back_end->end_fragment_count() : 0; }

void SaveState() {
    if (back_end) back_end->save_state();
}
void RestoreState() {
    if (back_end) back_end->restore_state();
}
void Set3DState() {
    if (back_end) back_end->set_3d_state();
}
void SetWireframe(bool on) {
    if (back_end) back_end->set_wireframe(on);
}

void BeginPass(const Pass& pass, PassMatrices& matrices) {
    if (back_end) back_end->begin_pass(pass, matrices);
}
void ClaimLightSlot(int slot, int light_type) {
    if (back_end) back_end->claim_light_slot(slot, light_type);
}
void ReleaseLightSlot(int slot) {
    if (back_end) back_end->release_light_slot(slot);
}
void SetLight(const Light& light) {
    if (back_end) back_end->set_light(light);
}

// Without a context one unit is reported, not 0.
int TextureUnits() { return back_end ? back_end->texture_units() : 1; }
void BeginMesh(bool depth_tested) {
    if (back_end) back_end->begin_mesh(depth_tested);
}
void DrawSurface(const DrawItem& item) {
    if (back_end) back_end->draw_surface(item);
}
void EndMesh() {
    if (back_end) back_end->end_mesh();
}

bool HasAccumulation() { return back_end && back_end->has_accumulation(); }
void ClearAccumulation() {
    if (back_end) back_end->clear_accumulation();
}
void Accumulate(float weight) {
    if (back_end) back_end->accumulate(weight);
}
void ReturnAccumulation() {
    if (back_end) back_end->return_accumulation();
}

void Init2D(int width, int height, int blend) {
    if (back_end) back_end->init_2d(width, height, blend);
}
void Set2DView(int width, int height) {
    if (back_end) back_end->set_2d_view(width, height);
}
void Set2DBlend(int blend) {
    if (back_end) back_end->set_2d_blend(blend);
}
void Draw2DQuads(TextureId texture, const Vertex2D* vertices, int quads, const std::string* label) {
    if (back_end) back_end->draw_2d_quads(texture, vertices, quads, label);
}
void Draw2DGlyphs(TextureId font, const float colour[4], bool alpha_test, const Vertex2D* vertices,
                  int quads) {
    if (back_end) back_end->draw_2d_glyphs(font, colour, alpha_test, vertices, quads);
}
void DrawOverlayText(const OverlayText& text) {
    if (back_end) back_end->draw_overlay_text(text);
}

// Copies need an open context and framebuffer blitting, as found when it opened.
bool CopiesAvailable() { return back_end && info.blit; }

// ---- Projection ----

void ProjectionMatrix(const Pass& pass, float out[16]) {
    // Starts from the identity, so a projection that is neither perspective nor orthographic
    // leaves it unchanged.
    Identity(out);
    const float l = pass.left, r = pass.right, b = pass.bottom, t = pass.top;
    const float n = pass.near_dist, f = pass.far_dist;
    if (pass.projection == PROJ_PERSPECTIVE) {
        // Column-major, the glFrustum layout: out[11] = -1 puts eye-space -z into w. With n = 1
        // and f = 100, out[10] = -101/99 and out[14] = -200/99. That maps z = -1 to depth -1 and z
        // = -100 to depth 1.
        out[0] = 2 * n / (r - l);
        out[5] = 2 * n / (t - b);
        out[8] = (r + l) / (r - l);
        out[9] = (t + b) / (t - b);
        out[10] = -(f + n) / (f - n);
        out[11] = -1;
        out[14] = -2 * f * n / (f - n);
        out[15] = 0;
    } else if (pass.projection == PROJ_ORTHOGRAPHIC) {
        // The glOrtho layout. With n = 0 and f = 10, out[10] = -0.2 and out[14] = -1, so z = 0
        // maps to -1 and z = -10 to 1.
        out[0] = 2 / (r - l);
        out[5] = 2 / (t - b);
        out[10] = -2 / (f - n);
        out[12] = -(r + l) / (r - l);
        out[13] = -(t + b) / (t - b);
        out[14] = -(f + n) / (f - n);
    }
}

bool ProjectPoint(const PassMatrices& m, double x, double y, double z, double out[3]) {
    return ProjectWithMatrices(m.modelview, m.projection, m.viewport, x, y, z, out);
}

bool UnprojectPoint(const PassMatrices& m, double wx, double wy, double wz, double out[3]) {
    return UnprojectWithMatrices(m.modelview, m.projection, m.viewport, wx, wy, wz, out);
}

} // namespace render
