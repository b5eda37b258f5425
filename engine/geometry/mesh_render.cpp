// The mesh renderer: TMesh::Alpha sorts a mesh into the opaque or transparent
// part of the frame, TMesh::Update turns its surfaces into fixed-function draw
// calls. Both run inside a camera pass, with the camera's view matrix loaded.
#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "core/global.h"
#include "geometry/mesh.h"
#include "geometry/sprite.h"
#include "geometry/surface.h"
#include "geometry/texture.h"
#include "vantor.h" // the named flags

namespace {

// The entity brush over the surface brush, as one surface is drawn with.
struct DrawBrush {
    float red, green, blue, alpha, shine;
    int blend, fx;
};

DrawBrush CombineBrushes(const TBrush& e, const TBrush& s, float fade_alpha) {
    DrawBrush b{};
    b.red = e.red * s.red;
    b.green = e.green * s.green;
    b.blue = e.blue * s.blue;
    b.alpha = e.alpha * s.alpha - fade_alpha;
    // An entity without shine takes the surface's, which the second step squares.
    b.shine = e.shine != 0.0f ? e.shine : s.shine;
    if (b.shine != 0.0f && s.shine != 0.0f) b.shine *= s.shine;
    b.blend = e.blend != BLEND_UNSET ? e.blend : s.blend;
    b.fx = e.fx | s.fx;
    return b;
}

void SetTransparency(int alpha_enable) {
    if (alpha_enable == 1) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

void SetBlendFunction(int blend) {
    switch (blend) {
    case BLEND_UNSET:
    case BLEND_ALPHA:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BLEND_MULTIPLY:
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        break;
    case BLEND_ADD:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    default:
        break; // unknown modes keep the current function
    }
}

void SetEnabled(GLenum cap, bool on) {
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

// Effect flags other than forced transparency (which Alpha has already applied).
// Fog is switched per surface, so a no-fog surface does not take the fog off the
// surfaces drawn after it.
void SetEffects(int fx, bool fog_was_on, GLfloat ambient[4]) {
    const bool full_bright = (fx & FX_FULLBRIGHT) != 0;
    ambient[0] = full_bright ? 1.0f : TGlobal::ambient_red;
    ambient[1] = full_bright ? 1.0f : TGlobal::ambient_green;
    ambient[2] = full_bright ? 1.0f : TGlobal::ambient_blue;
    ambient[3] = 1.0f;
    SetEnabled(GL_COLOR_MATERIAL, (fx & FX_VERTEX_COLORS) != 0);
    glShadeModel((fx & FX_FLAT_SHADED) ? GL_FLAT : GL_SMOOTH);
    if (fx & FX_NO_FOG)
        glDisable(GL_FOG);
    else if (fog_was_on)
        glEnable(GL_FOG);
    SetEnabled(GL_CULL_FACE, (fx & FX_NO_CULLING) == 0);
}

void SetLighting(const DrawBrush& b, const GLfloat ambient[4]) {
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const GLfloat colour[4] = {b.red, b.green, b.blue, b.alpha};
    const GLfloat specular[4] = {b.shine, b.shine, b.shine, b.shine};
    glMaterialfv(GL_FRONT, GL_AMBIENT, colour);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, colour);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 100.0f);
}

// The arrays a surface is drawn from: positions may come from the animated copy.
struct DrawSource {
    const TSurface& surf;
    const TSurface& coords; // surf itself, or its deformed copy
    bool buffers;
};

// Leaves no buffer bound, where the driver has buffers at all.
void UnbindBuffers() {
    if (!glBindBufferARB) return;
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
}

void SetVertexArrays(const DrawSource& src) {
    if (src.buffers) {
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, src.coords.vbo_id[TSurface::VBO_COORDS]);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, src.surf.vbo_id[TSurface::VBO_TRIS]);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, src.surf.vbo_id[TSurface::VBO_NORMALS]);
        glNormalPointer(GL_FLOAT, 0, nullptr);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, src.surf.vbo_id[TSurface::VBO_COLORS]);
        glColorPointer(4, GL_FLOAT, 0, nullptr);
        return;
    }
    // Client arrays are read through buffer 0 only: a binding left by a surface
    // drawn from buffers would turn these pointers into offsets.
    UnbindBuffers();
    glVertexPointer(3, GL_FLOAT, 0, src.coords.vert_coords.data());
    glColorPointer(4, GL_FLOAT, 0, src.surf.vert_col.data());
    glNormalPointer(GL_FLOAT, 0, src.surf.vert_norm.data());
}

// Texture units the fixed-function pipeline offers, at most a brush's eight layers;
// one without the multitexture entry points.
int TextureUnits() {
    if (!glActiveTextureARB || !glClientActiveTextureARB) return 1;
    static const int units = [] {
        GLint n = 0;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &n);
        return std::clamp(static_cast<int>(n), 1, TBrush::max_layers);
    }();
    return units;
}

void SelectUnit(int unit) {
    if (!glActiveTextureARB || !glClientActiveTextureARB) return; // unit 0 is the only one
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
void Set2DTexture(const TTexture& tex, unsigned int name) {
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    (tex.flags & TEX_MIPMAPPED) ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S,
                    (tex.flags & TEX_CLAMP_U) ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T,
                    (tex.flags & TEX_CLAMP_V) ? GL_CLAMP_TO_EDGE : GL_REPEAT);
}

void SetSphereMap(bool on) {
    if (on) {
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    }
    SetEnabled(GL_TEXTURE_GEN_S, on);
    SetEnabled(GL_TEXTURE_GEN_T, on);
}

void SetCubeMap(const TTexture& tex, unsigned int name) {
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
    if (tex.cube_mode == 1) mode = GL_REFLECTION_MAP;
    if (tex.cube_mode == 2) mode = GL_NORMAL_MAP;
    if (mode == 0) return; // other modes keep the generation mode as it was
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, mode);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, mode);
    glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, mode);
}

void SetTexCoords(const DrawSource& src, int coords) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    if (src.buffers) {
        glBindBufferARB(
            GL_ARRAY_BUFFER_ARB,
            src.surf.vbo_id[coords == 0 ? TSurface::VBO_TEX_COORDS0 : TSurface::VBO_TEX_COORDS1]);
        glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
        return;
    }
    const auto& uv = coords == 0 ? src.surf.vert_tex_coords0 : src.surf.vert_tex_coords1;
    glTexCoordPointer(2, GL_FLOAT, 0, uv.data());
}

// The texture's own 2D transform, then the mirror that sphere and cube maps need.
// A cube map also turns the generated eye-space vectors back into world directions
// with the transpose of the camera's rotation (the modelview holds the view here).
void SetTextureMatrix(const TTexture& tex) {
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    if (tex.u_pos != 0.0f || tex.v_pos != 0.0f) glTranslatef(tex.u_pos, tex.v_pos, 0.0f);
    if (tex.angle != 0.0f) glRotatef(tex.angle, 0.0f, 0.0f, 1.0f);
    if (tex.u_scale != 0.0f || tex.v_scale != 0.0f) glScalef(tex.u_scale, tex.v_scale, 1.0f);
    if (tex.flags & TEX_SPHERE_MAP) glScalef(1.0f, -1.0f, -1.0f);
    if (!(tex.flags & TEX_CUBE_MAP)) return;
    glScalef(1.0f, -1.0f, -1.0f);
    GLdouble view[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, view);
    GLdouble rotation_t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            rotation_t[c * 4 + r] = view[r * 4 + c];
    glMultMatrixd(rotation_t);
}

// The GL name a layer draws with, or 0 when the texture has none for the frame
// (a freed texture keeps no names).
unsigned int LayerName(const TTexture& tex, int frame) {
    if (frame < 0 || frame >= static_cast<int>(tex.gltex.size())) return 0;
    return tex.gltex[static_cast<std::size_t>(frame)];
}

void SetTextureUnit(int unit, const TTexture& tex, int frame, const DrawSource& src) {
    const unsigned int name = LayerName(tex, frame);
    if (name == 0) return;
    const bool cube = (tex.flags & TEX_CUBE_MAP) != 0;
    SelectUnit(unit);
    glEnable(GL_TEXTURE_2D);
    SetEnabled(GL_ALPHA_TEST, (tex.flags & TEX_MASKED) != 0);
    if (!cube) Set2DTexture(tex, name);
    const bool sphere = (tex.flags & TEX_SPHERE_MAP) != 0;
    SetSphereMap(sphere);
    if (cube) {
        SetCubeMap(tex, name);
    } else {
        glDisable(GL_TEXTURE_CUBE_MAP);
        glDisable(GL_TEXTURE_GEN_R);
    }
    SetTextureEnvironment(tex.blend);
    SetTexCoords(src, tex.coords);
    SetTextureMatrix(tex);
}

void SetTextureLayers(int layers, const TBrush& e, const TBrush& s, const DrawSource& src) {
    for (int i = 0; i < layers; ++i) {
        const auto idx = static_cast<std::size_t>(i);
        if (e.tex[idx])
            SetTextureUnit(i, *e.tex[idx], e.tex_frame, src);
        else if (s.tex[idx])
            SetTextureUnit(i, *s.tex[idx], s.tex_frame, src);
    }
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

// Fills the buffer objects a surface is about to be drawn from.
void PrepareBuffers(TSurface& surf, TSurface* anim_surf) {
    if (surf.DrawsFromBuffers()) {
        if (surf.reset_vbo != 0) {
            surf.UpdateVBO();
        } else if (surf.vbo_id[TSurface::VBO_COORDS] == 0) {
            surf.reset_vbo = TSurface::RESET_ALL;
            surf.UpdateVBO();
        }
    }
    if (anim_surf && anim_surf->vbo_enabled && anim_surf->reset_vbo != 0) anim_surf->UpdateVBO();
}

// Whether a deformed copy can stand in for its surface's positions: it holds one
// for every vertex, in the same kind of storage (buffers made when it uses them).
bool CoversSurface(const TSurface& anim_surf, const TSurface& surf) {
    if (anim_surf.vbo_enabled != surf.vbo_enabled) return false;
    if (anim_surf.vbo_enabled && anim_surf.vbo_id[TSurface::VBO_COORDS] == 0) return false;
    return anim_surf.no_verts >= surf.no_verts &&
           anim_surf.vert_coords.size() >= static_cast<std::size_t>(surf.no_verts) * 3;
}

// What a draw call drew, for per-draw fragment counts.
std::string DrawLabel(const TMesh& mesh, std::size_t surface, int layers, const DrawBrush& b) {
    char label[160];
    std::snprintf(label, sizeof label, "%s '%s' surface %zu, %d layers, alpha %.2f, blend %d",
                  mesh.class_name.c_str(), mesh.name.c_str(), surface, layers, b.alpha, b.blend);
    return label;
}

} // namespace

int TMesh::Alpha() {
    int transparent = brush.IsTransparent() ? 1 : 0;
    for (const auto& surf : *surf_list) {
        surf->alpha_enable = 0;
        if (surf->brush.IsTransparent()) transparent = 1;
        if (fade_alpha != 0.0f) transparent = 1;
        if (transparent == 1) surf->alpha_enable = 1;
    }
    return transparent;
}

int TMesh::Update() {
    const bool fog_was_on = glIsEnabled(GL_FOG) == GL_TRUE;
    glDisable(GL_ALPHA_TEST);
    SetEnabled(GL_DEPTH_TEST, order == 0);
    glDepthMask(order == 0 ? GL_TRUE : GL_FALSE);

    // Opaque surfaces first; position k of anim_surf_list deforms surface k.
    const SurfaceList& surfaces = *surf_list;
    std::vector<std::size_t> draw_order(surfaces.size());
    std::iota(draw_order.begin(), draw_order.end(), std::size_t{0});
    std::stable_sort(draw_order.begin(), draw_order.end(), [&](std::size_t a, std::size_t b) {
        return surfaces[a]->Compare(surfaces[b]) < 0;
    });

    const auto* sprite = dynamic_cast<const TSprite*>(this);
    const TMatrix& draw_mat = sprite ? mat_sp : mat;

    for (std::size_t k : draw_order) {
        TSurface& surf = *surfaces[k];
        if (surf.no_tris == 0 || !surf.TrianglesInRange()) continue;
        TSurface* anim_surf = k < anim_surf_list.size() ? anim_surf_list[k].get() : nullptr;

        PrepareBuffers(surf, anim != 0 ? anim_surf : nullptr);
        const bool deformed = anim_render != 0 && anim_surf && CoversSurface(*anim_surf, surf);
        const DrawSource src{surf, deformed ? *anim_surf : surf, surf.DrawsFromBuffers()};

        const DrawBrush b = CombineBrushes(brush, surf.brush, fade_alpha);
        SetTransparency(surf.alpha_enable);
        SetBlendFunction(b.blend);
        GLfloat ambient[4];
        glDisable(GL_ALPHA_TEST); // only a masked layer of this surface turns it on
        SetEffects(b.fx, fog_was_on, ambient);
        SetVertexArrays(src);
        SetLighting(b, ambient);

        const int layers = std::min(std::max(brush.no_texs, surf.brush.no_texs), TextureUnits());
        SetTextureLayers(layers, brush, surf.brush, src);

        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glMultMatrixf(&draw_mat.grid[0][0]);
        BeginDrawCount();
        glDrawElements(GL_TRIANGLES, surf.no_tris * 3, GL_UNSIGNED_SHORT,
                       src.buffers ? nullptr : surf.tris.data());
        if (CountingEachDraw()) EndDrawCount(DrawLabel(*this, k, layers, b));
        glPopMatrix();

        ResetTextureUnits(layers);
    }

    // Leave no buffer bound for code that draws from client memory.
    UnbindBuffers();
    if (fog_was_on) glEnable(GL_FOG);
    return 0;
}
