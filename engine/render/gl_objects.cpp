// The GPU objects every back end makes the same way: textures, surface buffers,
// the framebuffer and depth buffer of render targets, the read-back of the picture
// and fragment-count queries. Handles index tables of GL names; a handle is never
// reused, and closing the context empties every entry, so no handle of an old
// context reaches an object of a new one.
#include "render/gl_objects.h"

#include <array>
#include <utility>
#include <vector>

#include "platform/pixmap.h"

namespace render {
namespace {

struct TextureEntry {
    GLuint name = 0;
    bool cube = false;
};

using BufferNamesEntry = std::array<GLuint, SLOT_COUNT>;

// The tables outlive every other object of the program (they are never destroyed),
// since textures and surfaces held in static lists release their handles on the
// way out. Entry 0 stands for handle 0 and stays empty.
std::vector<TextureEntry>& textures = *new std::vector<TextureEntry>(1);
std::vector<BufferNamesEntry>& buffers = *new std::vector<BufferNamesEntry>(1);
const BufferNamesEntry no_buffers{};

GLenum FaceTarget(CubeFace face) {
    static constexpr GLenum cube_targets[6] = {
        GL_TEXTURE_CUBE_MAP_NEGATIVE_X, GL_TEXTURE_CUBE_MAP_POSITIVE_Z,
        GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z,
        GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
    };
    return face == FACE_NONE ? GL_TEXTURE_2D : cube_targets[face];
}

// Render targets: one framebuffer, and one depth buffer that follows the size of
// the last target.
GLuint framebuffer = 0;
GLuint depth_buffer = 0;
int depth_width = 0, depth_height = 0;

GLuint page_reader = 0; // a framebuffer for reading 2D pages

// Fragment counting.
GLuint fragment_query = 0;
GLuint passed_query = 0; // samples through the depth test, per draw
bool counting_fragments = false;
bool counting_each_draw = false;
bool counting_draw = false; // a draw's two queries are running
std::vector<DrawCount> draw_counts;

} // namespace

void ForgetObjects() {
    for (auto& entry : textures)
        entry = TextureEntry{};
    for (auto& entry : buffers)
        entry.fill(0);
    framebuffer = depth_buffer = page_reader = 0;
    depth_width = depth_height = 0;
    fragment_query = passed_query = 0;
    counting_fragments = counting_each_draw = counting_draw = false;
}

// ---- Textures ----

GLuint TextureName(TextureId texture) {
    return texture < textures.size() ? textures[texture].name : 0;
}

bool IsCubeMap(TextureId texture) { return texture < textures.size() && textures[texture].cube; }

bool Live(TextureId texture) { return TextureName(texture) != 0; }

TextureId DeadTexture() {
    textures.push_back(TextureEntry{});
    return static_cast<TextureId>(textures.size() - 1);
}

TextureId gl::CreateTexture(TextureShape shape) {
    GLuint name = 0;
    glGenTextures(1, &name);
    textures.push_back({name, shape == TextureShape::Cube});
    return static_cast<TextureId>(textures.size() - 1);
}

// The row length stays set after the upload, as later uploads set their own.
void gl::UploadTextureLevel(TextureId texture, CubeFace face, int level, const TPixmap& rgba) {
    glBindTexture(face == FACE_NONE ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP, TextureName(texture));
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba.pitch / BytesPerPixel(rgba.format));
    glTexImage2D(FaceTarget(face), level, GL_RGBA8, rgba.width, rgba.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.PixelPtr(0, 0));
}

// Core since OpenGL 3.0 and in ES 3.0, or through the framebuffer extension.
void gl::RebuildMipmaps(TextureId texture) {
    glBindTexture(GL_TEXTURE_2D, TextureName(texture));
#if VANTOR_GL_DESKTOP
    if (glGenerateMipmap)
        glGenerateMipmap(GL_TEXTURE_2D);
    else if (glGenerateMipmapEXT)
        glGenerateMipmapEXT(GL_TEXTURE_2D);
#else
    glGenerateMipmap(GL_TEXTURE_2D);
#endif
}

void gl::CopyPictureToTexture(TextureId texture, CubeFace face, int level, int x, int y, int width,
                              int height) {
    glBindTexture(IsCubeMap(texture) ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, TextureName(texture));
    // OpenGL ES copies no alpha channel out of a display that has none.
    const bool rgb_only = Info().profile == Profile::ES && !Info().display_alpha;
    glCopyTexImage2D(FaceTarget(face), level, rgb_only ? GL_RGB8 : GL_RGBA8, x, y, width, height,
                     0);
}

void gl::DeleteTexture(TextureId texture) {
    const GLuint name = TextureName(texture);
    if (name == 0) return;
    glDeleteTextures(1, &name);
    textures[texture] = TextureEntry{};
}

namespace {
GLint MinificationFilter(bool filtered, bool mipmapped) {
    if (!mipmapped) return filtered ? GL_LINEAR : GL_NEAREST;
    return filtered ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
}
} // namespace

// The unpack state is reset first, since other code may leave a row length or skips.
TextureId gl::CreateImageTexture(const TPixmap& rgba, bool filtered, bool mipmapped,
                                 MipmapBuild build) {
    const TextureId texture = gl::CreateTexture(TextureShape::Flat);
    glBindTexture(GL_TEXTURE_2D, TextureName(texture));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinificationFilter(filtered, mipmapped));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtered ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#if VANTOR_GL_DESKTOP
    if (build == MipmapBuild::OnUpload)
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, mipmapped ? GL_TRUE : GL_FALSE);
#endif
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba.pitch / 4);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba.width, rgba.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.PixelPtr(0, 0));
    if (mipmapped && build == MipmapBuild::AfterUpload) glGenerateMipmap(GL_TEXTURE_2D);
    return texture;
}

// ---- Surface buffers ----

#if VANTOR_GL_DESKTOP
bool BuffersAvailable() {
    return glGenBuffersARB && glBindBufferARB && glBufferDataARB && glDeleteBuffersARB;
}
#else
// Core in ES 3.0, under their core names.
bool BuffersAvailable() { return true; }
#define glGenBuffersARB glGenBuffers
#define glBindBufferARB glBindBuffer
#define glBufferDataARB glBufferData
#define glDeleteBuffersARB glDeleteBuffers
#define GL_ARRAY_BUFFER_ARB GL_ARRAY_BUFFER
#define GL_ELEMENT_ARRAY_BUFFER_ARB GL_ELEMENT_ARRAY_BUFFER
#define GL_STATIC_DRAW_ARB GL_STATIC_DRAW
using GLsizeiptrARB = GLsizeiptr;
#endif

const GLuint* BufferNames(BuffersId id) {
    return id < buffers.size() ? buffers[id].data() : no_buffers.data();
}

bool LiveBuffers(BuffersId id) { return BufferNames(id)[0] != 0; }

BuffersId gl::CreateBuffers() {
    BufferNamesEntry names{};
    glGenBuffersARB(SLOT_COUNT, names.data());
    buffers.push_back(names);
    return static_cast<BuffersId>(buffers.size() - 1);
}

void gl::FillBuffer(BuffersId id, BufferSlot slot, const void* data, std::size_t bytes) {
    const GLenum target = slot == SLOT_TRIS ? GL_ELEMENT_ARRAY_BUFFER_ARB : GL_ARRAY_BUFFER_ARB;
    glBindBufferARB(target, BufferNames(id)[slot]);
    glBufferDataARB(target, static_cast<GLsizeiptrARB>(bytes), data, GL_STATIC_DRAW_ARB);
}

void gl::DeleteBuffers(BuffersId id) {
    if (!LiveBuffers(id) || !BuffersAvailable()) return;
    glDeleteBuffersARB(SLOT_COUNT, buffers[id].data());
    buffers[id].fill(0);
}

// ---- Render targets ----

bool FramebuffersAvailable() {
#if VANTOR_GL_DESKTOP
    return glGenFramebuffers && glBindFramebuffer && glFramebufferTexture2D &&
           glCheckFramebufferStatus && glGenRenderbuffers && glBindRenderbuffer &&
           glRenderbufferStorage && glFramebufferRenderbuffer;
#else
    return true;
#endif
}

namespace {
void SizeDepthBuffer(int width, int height) {
    if (!depth_buffer) glGenRenderbuffers(1, &depth_buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_buffer);
    if (width != depth_width || height != depth_height) {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        depth_width = width;
        depth_height = height;
    }
}
} // namespace

bool gl::DrawIntoTexture(TextureId texture, CubeFace face, int width, int height) {
    if (!framebuffer) glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, FaceTarget(face),
                           TextureName(texture), 0);
    SizeDepthBuffer(width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_buffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
}

namespace {
// The bound framebuffer's alpha set to 1, every switch it takes put back by hand
// (core and ES contexts keep no attribute stack).
void ClearAlphaToOne() {
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    GLboolean mask[4];
    GLfloat clear[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}
} // namespace

// A 2D texture is told to read its alpha as 1, which costs nothing; a cube map's
// face has its alpha cleared to 1, since the reading rule would reach its other
// faces too.
void gl::DrawIntoDisplay(TextureId texture, CubeFace face) {
    if (!Info().display_alpha) {
#if VANTOR_GL_DESKTOP
        const bool swizzle = GLEW_VERSION_3_3 || GLEW_ARB_texture_swizzle ||
                             GLEW_EXT_texture_swizzle || Info().profile == Profile::ES;
#else
        const bool swizzle = false; // WebGL 2 leaves texture swizzles out of ES 3.0
#endif
        if (swizzle && face == FACE_NONE) {
            glBindTexture(GL_TEXTURE_2D, TextureName(texture));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
        } else {
            ClearAlphaToOne();
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// ---- 2D copies ----

// Copies the texels to the quad's pixels, through a framebuffer reading the page
// (view y runs down, GL's up).
void gl::Copy2DCell(TextureId texture, int x, int y, int width, int height, int left, int top,
                    int right, int bottom, int view_rows) {
    if (!page_reader) glGenFramebuffers(1, &page_reader);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, page_reader);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           TextureName(texture), 0);
    glBlitFramebuffer(x, y, x + width, y + height, left, view_rows - top, right, view_rows - bottom,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
}

// ---- The picture ----

// Core and ES contexts keep no client attribute stack, and ES reads RGBA only:
// rows are read as RGBA and packed, the pack alignment put back by hand.
void gl::ReadBackBufferRgba(int width, int height, TPixmap& rgb) {
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        glReadPixels(0, height - 1 - y, width, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
        std::uint8_t* out = rgb.PixelPtr(0, y);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                out[3 * x + c] = row[4 * static_cast<std::size_t>(x) + c];
    }
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
}

void gl::Finish() { glFinish(); }

// ---- Fragment counting ----

// Through the desktop's pipeline statistics; WebGL has no such query.
bool gl::BeginFragmentCount() {
    if (!Info().fragment_counting || counting_fragments) return false;
#if VANTOR_GL_DESKTOP
    if (fragment_query == 0) glGenQueries(1, &fragment_query);
    glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, fragment_query);
    counting_fragments = true;
    return true;
#else
    return false;
#endif
}

std::uint64_t gl::EndFragmentCount() {
    if (!counting_fragments) return 0;
    counting_fragments = false;
    GLuint64 count = 0;
#if VANTOR_GL_DESKTOP
    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    glGetQueryObjectui64v(fragment_query, GL_QUERY_RESULT, &count);
#endif
    return count;
}

void CountEachDraw(bool on) {
    EndFragmentCount();
    counting_each_draw = on && ContextOpen() && Info().fragment_counting;
}

bool CountingEachDraw() { return counting_each_draw; }

void BeginDrawCount() {
    if (!counting_each_draw || !BeginFragmentCount()) return;
    counting_draw = true;
#if VANTOR_GL_DESKTOP
    if (passed_query == 0) glGenQueries(1, &passed_query);
    glBeginQuery(GL_SAMPLES_PASSED, passed_query);
#endif
}

void EndDrawCount(const std::string* label) {
    if (!counting_draw) return;
    counting_draw = false;
    GLuint64 passed = 0;
#if VANTOR_GL_DESKTOP
    glEndQuery(GL_SAMPLES_PASSED);
    glGetQueryObjectui64v(passed_query, GL_QUERY_RESULT, &passed);
#endif
    const std::uint64_t count = EndFragmentCount();
    draw_counts.push_back({label ? *label : std::string(), count, passed});
}

std::vector<DrawCount> TakeDrawCounts() { return std::exchange(draw_counts, {}); }

bool SurfaceBlendFactors(int blend, GLenum& source, GLenum& destination) {
    switch (blend) {
    case BLEND_UNSET:
    case BLEND_ALPHA:
        source = GL_SRC_ALPHA, destination = GL_ONE_MINUS_SRC_ALPHA;
        return true;
    case BLEND_MULTIPLY:
        source = GL_DST_COLOR, destination = GL_ZERO;
        return true;
    case BLEND_ADD:
        source = GL_SRC_ALPHA, destination = GL_ONE;
        return true;
    default:
        return false;
    }
}

LightClaim ClaimOf(int light_type) {
    LightClaim claim;
    if (light_type > LIGHT_DIRECTIONAL) claim.constant_attenuation = 0.0f;
    if (light_type == LIGHT_SPOT) claim.spot_exponent = 10.0f;
    return claim;
}

bool Apply2DBlend(int blend) {
    switch (blend) {
    case BLEND2D_MASK:
        glDisable(GL_BLEND);
        return true;
    case BLEND2D_ALPHA:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BLEND2D_LIGHT:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    case BLEND2D_SHADE:
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        break;
    default:
        glDisable(GL_BLEND);
        return false;
    }
    glEnable(GL_BLEND);
    return false;
}

} // namespace render
