// Mesh surfaces on the fixed-function pipeline: a draw item's brush becomes
// material, lighting and effect state, its layers texture units with their
// environment, coordinate generation and matrix, then one indexed draw.
#include <algorithm>

#include "render/fixed_function/fixed_function.h"
#include "render/gl_api.h"
#include "render/gl_objects.h"

namespace render::fixed_function {
namespace {

bool fog_was_on = false; // for the mesh being drawn

void SetEnabled(GLenum cap, bool on) {
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

void SetTransparency(bool transparent) {
    if (transparent) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

void SetBlendFunction(int blend) {
    GLenum source, destination;
    if (SurfaceBlendFactors(blend, source, destination)) glBlendFunc(source, destination);
}

// Effect flags other than forced transparency. Fog is switched per surface, so a
// no-fog surface does not take the fog off the surfaces drawn after it.
void SetEffects(int fx, GLfloat ambient[4]) {
    const bool full_bright = (fx & FX_FULLBRIGHT) != 0;
    ambient[0] = full_bright ? 1.0f : pass_ambient[0];
    ambient[1] = full_bright ? 1.0f : pass_ambient[1];
    ambient[2] = full_bright ? 1.0f : pass_ambient[2];
    ambient[3] = 1.0f;
    SetEnabled(GL_COLOR_MATERIAL, (fx & FX_VERTEX_COLORS) != 0);
    glShadeModel((fx & FX_FLAT_SHADED) ? GL_FLAT : GL_SMOOTH);
    if (fx & FX_NO_FOG)
        glDisable(GL_FOG);
    else if (fog_was_on)
        glEnable(GL_FOG);
    SetEnabled(GL_CULL_FACE, (fx & FX_NO_CULLING) == 0);
}

void SetLighting(const DrawItem& b, const GLfloat ambient[4]) {
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const GLfloat colour[4] = {b.red, b.green, b.blue, b.alpha};
    const GLfloat specular[4] = {b.shine, b.shine, b.shine, b.shine};
    glMaterialfv(GL_FRONT, GL_AMBIENT, colour);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, colour);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 100.0f);
}

// Leaves no buffer bound, where the driver has buffers at all.
void UnbindBuffers() {
    if (!glBindBufferARB) return;
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
}

void SetVertexArrays(const VertexSource& src) {
    if (src.from_buffers) {
        const GLuint* names = BufferNames(src.buffers);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, BufferNames(src.coords_buffers)[SLOT_COORDS]);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, names[SLOT_TRIS]);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, names[SLOT_NORMALS]);
        glNormalPointer(GL_FLOAT, 0, nullptr);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, names[SLOT_COLORS]);
        glColorPointer(4, GL_FLOAT, 0, nullptr);
        return;
    }
    // Client arrays are read through buffer 0 only: a binding left by a surface
    // drawn from buffers would turn these pointers into offsets.
    UnbindBuffers();
    glVertexPointer(3, GL_FLOAT, 0, src.coords);
    glColorPointer(4, GL_FLOAT, 0, src.colors);
    glNormalPointer(GL_FLOAT, 0, src.normals);
}

bool HasMultitexture() { return glActiveTextureARB && glClientActiveTextureARB; }

void SelectUnit(int unit) {
    if (!HasMultitexture()) return; // unit 0 is the only one
    glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
}

// A combine environment: function of this unit's texture (argument 0) and the
// result of the units below (argument 1), scaled. Every combine setting is given,
// since the unit keeps whatever a layer drawn earlier on it set.
void SetCombine(GLint rgb_function, int rgb_scale) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, rgb_function);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_PREVIOUS_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB_ARB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, rgb_scale);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA_ARB, GL_PREVIOUS_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA_ARB, GL_SRC_ALPHA);
    glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 1.0f);
}

void SetTextureEnvironment(int blend) {
    switch (blend) {
    case TEXBLEND_OFF:
    case TEXBLEND_REPLACE:
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        break;
    case TEXBLEND_ADD:
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
        break;
    case TEXBLEND_DOT3:
        SetCombine(GL_DOT3_RGB_ARB, 1);
        break;
    case TEXBLEND_MODULATE2:
        SetCombine(GL_MODULATE, 2);
        break;
    default:
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        break;
    }
}

// Filters and wrapping of a 2D texture. A cube map's name cannot be bound to the
// 2D target, and the parameters would land on whatever 2D texture was bound, so
// cube maps skip this.
void Set2DTexture(const TextureLayer& layer, GLuint name) {
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    (layer.flags & TEX_MIPMAPPED) ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S,
                    (layer.flags & TEX_CLAMP_U) ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T,
                    (layer.flags & TEX_CLAMP_V) ? GL_CLAMP_TO_EDGE : GL_REPEAT);
}

void SetSphereMap(bool on) {
    if (on) {
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    }
    SetEnabled(GL_TEXTURE_GEN_S, on);
    SetEnabled(GL_TEXTURE_GEN_T, on);
}

void SetCubeMap(const TextureLayer& layer, GLuint name) {
    glEnable(GL_TEXTURE_CUBE_MAP);
    glBindTexture(GL_TEXTURE_CUBE_MAP, name);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_GEN_R);
    GLint mode = 0;
    if (layer.cube_mode == 1) mode = GL_REFLECTION_MAP;
    if (layer.cube_mode == 2) mode = GL_NORMAL_MAP;
    if (mode == 0) return; // other modes keep the generation mode as it was
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, mode);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, mode);
    glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, mode);
}

void SetTexCoords(const VertexSource& src, int coords) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    if (src.from_buffers) {
        glBindBufferARB(
            GL_ARRAY_BUFFER_ARB,
            BufferNames(src.buffers)[coords == 0 ? SLOT_TEX_COORDS0 : SLOT_TEX_COORDS1]);
        glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
        return;
    }
    glTexCoordPointer(2, GL_FLOAT, 0, coords == 0 ? src.tex_coords0 : src.tex_coords1);
}

// The texture's own 2D transform, then the mirror that sphere and cube maps need.
// A cube map also turns the generated eye-space vectors back into world directions
// with the transpose of the camera's rotation (the modelview holds the view here).
void SetTextureMatrix(const TextureLayer& layer) {
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    if (layer.u_pos != 0.0f || layer.v_pos != 0.0f) glTranslatef(layer.u_pos, layer.v_pos, 0.0f);
    if (layer.angle != 0.0f) glRotatef(layer.angle, 0.0f, 0.0f, 1.0f);
    if (layer.u_scale != 0.0f || layer.v_scale != 0.0f)
        glScalef(layer.u_scale, layer.v_scale, 1.0f);
    if (layer.flags & TEX_SPHERE_MAP) glScalef(1.0f, -1.0f, -1.0f);
    if (!(layer.flags & TEX_CUBE_MAP)) return;
    glScalef(1.0f, -1.0f, -1.0f);
    GLdouble view[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, view);
    GLdouble rotation_t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            rotation_t[c * 4 + r] = view[r * 4 + c];
    glMultMatrixd(rotation_t);
}

void SetTextureUnit(int unit, const TextureLayer& layer, const VertexSource& src) {
    const GLuint name = TextureName(layer.texture);
    if (name == 0) return;
    const bool cube = (layer.flags & TEX_CUBE_MAP) != 0;
    SelectUnit(unit);
    glEnable(GL_TEXTURE_2D);
    SetEnabled(GL_ALPHA_TEST, (layer.flags & TEX_MASKED) != 0);
    if (!cube) Set2DTexture(layer, name);
    const bool sphere = (layer.flags & TEX_SPHERE_MAP) != 0;
    SetSphereMap(sphere);
    if (cube) {
        SetCubeMap(layer, name);
    } else {
        glDisable(GL_TEXTURE_CUBE_MAP);
        glDisable(GL_TEXTURE_GEN_R);
    }
    SetTextureEnvironment(layer.blend);
    SetTexCoords(src, layer.coords);
    SetTextureMatrix(layer);
}

void ResetTextureUnits(int layers) {
    for (int i = 0; i < layers; ++i) {
        SelectUnit(i);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_CUBE_MAP);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_TEXTURE_GEN_R);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
}

} // namespace

// Texture units the pipeline offers, at most a brush's eight layers; one without
// the multitexture entry points.
int TextureUnits() {
    if (!HasMultitexture()) return 1;
    static const int units = [] {
        GLint n = 0;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &n);
        return std::clamp(static_cast<int>(n), 1, 8);
    }();
    return units;
}

void BeginMesh(bool depth_tested) {
    fog_was_on = glIsEnabled(GL_FOG) == GL_TRUE;
    glDisable(GL_ALPHA_TEST);
    SetEnabled(GL_DEPTH_TEST, depth_tested);
    glDepthMask(depth_tested ? GL_TRUE : GL_FALSE);
}

void DrawSurface(const DrawItem& item) {
    SetTransparency(item.transparent);
    SetBlendFunction(item.blend);
    GLfloat ambient[4];
    glDisable(GL_ALPHA_TEST); // only a masked layer of this surface turns it on
    SetEffects(item.fx, ambient);
    SetVertexArrays(item.vertices);
    SetLighting(item, ambient);
    for (int i = 0; i < item.layer_count; ++i)
        SetTextureUnit(i, item.layers[i], item.vertices);

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixf(item.model);
    BeginDrawCount();
    glDrawElements(GL_TRIANGLES, item.triangles * 3, GL_UNSIGNED_SHORT,
                   item.vertices.from_buffers ? nullptr : item.vertices.tris);
    EndDrawCount(item.label);
    glPopMatrix();

    ResetTextureUnits(item.layer_count);
}

// Leaves no buffer bound for code that draws from client memory.
void EndMesh() {
    UnbindBuffers();
    if (fog_was_on) glEnable(GL_FOG);
}

} // namespace render::fixed_function
