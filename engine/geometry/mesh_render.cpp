// The mesh renderer: TMesh::Alpha sorts a mesh into the opaque or transparent
// part of the frame, TMesh::Update turns its surfaces into draw items for the
// render device. Both run inside a camera pass.

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "core/flags.h"
#include "core/global.h"
#include "geometry/mesh.h"
#include "geometry/sprite.h"
#include "geometry/surface.h"
#include "geometry/texture.h"
#include "render/device.h"

// The device takes the command set's numbers as they are.
constexpr bool Same(int device_value, int command_value) { return device_value == command_value; }
static_assert(Same(render::BLEND_ADD, BLEND_ADD) && Same(render::BLEND_MULTIPLY, BLEND_MULTIPLY));
static_assert(Same(render::FX_FULLBRIGHT, FX_FULLBRIGHT) && Same(render::FX_NO_FOG, FX_NO_FOG) &&
              Same(render::FX_NO_CULLING, FX_NO_CULLING));
static_assert(Same(render::TEX_MASKED, TEX_MASKED) && Same(render::TEX_CUBE_MAP, TEX_CUBE_MAP) &&
              Same(render::TEX_SPHERE_MAP, TEX_SPHERE_MAP) &&
              Same(render::TEX_CLAMP_V, TEX_CLAMP_V));
static_assert(Same(render::TEXBLEND_DOT3, TEXBLEND_DOT3) &&
              Same(render::TEXBLEND_MODULATE2, TEXBLEND_MODULATE2));

namespace {

// The entity brush over the surface brush, as one surface is drawn with.
void CombineBrushes(render::DrawItem& b, const TBrush& e, const TBrush& s, float fade_alpha) {
    b.red = e.red * s.red;
    b.green = e.green * s.green;
    b.blue = e.blue * s.blue;
    b.alpha = e.alpha * s.alpha - fade_alpha;
    // An entity without shine takes the surface's, which the second step squares.
    b.shine = e.shine != 0.0f ? e.shine : s.shine;
    if (b.shine != 0.0f && s.shine != 0.0f) b.shine *= s.shine;
    b.blend = e.blend != BLEND_UNSET ? e.blend : s.blend;
    b.fx = e.fx | s.fx;
}

// The layer a draw item takes from a texture: the frame drawn (none when the
// texture has no such frame: a freed texture keeps none) and its settings.
render::TextureLayer LayerOf(const TTexture& tex, int frame) {
    render::TextureLayer layer;
    if (frame >= 0 && frame < static_cast<int>(tex.frame_textures.size()))
        layer.texture = tex.frame_textures[static_cast<std::size_t>(frame)];
    layer.flags = tex.flags;
    layer.blend = tex.blend;
    layer.coords = tex.coords;
    layer.cube_mode = tex.cube_mode;
    layer.u_pos = tex.u_pos;
    layer.v_pos = tex.v_pos;
    layer.angle = tex.angle;
    layer.u_scale = tex.u_scale;
    layer.v_scale = tex.v_scale;
    return layer;
}

// Layer i comes from the entity's brush, else the surface's; neither leaves it off.
void SetTextureLayers(render::DrawItem& item, const TBrush& e, const TBrush& s) {
    for (int i = 0; i < item.layer_count; ++i) {
        const auto idx = static_cast<std::size_t>(i);
        if (e.tex[idx])
            item.layers[i] = LayerOf(*e.tex[idx], e.tex_frame);
        else if (s.tex[idx])
            item.layers[i] = LayerOf(*s.tex[idx], s.tex_frame);
        else
            item.layers[i] = render::TextureLayer{};
    }
}

// Where a surface's vertices come from: positions may come from the animated copy.
render::VertexSource SourceOf(const TSurface& surf, const TSurface& coords, bool buffers) {
    render::VertexSource src;
    src.from_buffers = buffers;
    src.buffers = surf.buffers;
    src.coords_buffers = coords.buffers;
    src.coords = coords.vert_coords.data();
    src.normals = surf.vert_norm.data();
    src.colors = surf.vert_col.data();
    src.tex_coords0 = surf.vert_tex_coords0.data();
    src.tex_coords1 = surf.vert_tex_coords1.data();
    src.tris = surf.tris.data();
    return src;
}

// Fills the buffer objects a surface is about to be drawn from.
void PrepareBuffers(TSurface& surf, TSurface* anim_surf) {
    if (surf.DrawsFromBuffers()) {
        if (surf.reset_vbo != 0) {
            surf.UpdateVBO();
        } else if (!render::LiveBuffers(surf.buffers)) {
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
    if (anim_surf.vbo_enabled && !render::LiveBuffers(anim_surf.buffers)) return false;
    return anim_surf.no_verts >= surf.no_verts &&
           anim_surf.vert_coords.size() >= static_cast<std::size_t>(surf.no_verts) * 3;
}

// What a draw call drew, for per-draw fragment counts.
std::string DrawLabel(const TMesh& mesh, std::size_t surface, const render::DrawItem& b) {
    char label[160];
    std::snprintf(label, sizeof label, "%s '%s' surface %zu, %d layers, alpha %.2f, blend %d",
                  mesh.class_name.c_str(), mesh.name.c_str(), surface, b.layer_count, b.alpha,
                  b.blend);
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
    render::BeginMesh(order == 0);

    // Opaque surfaces first; position k of anim_surf_list deforms surface k.
    const SurfaceList& surfaces = *surf_list;
    std::vector<std::size_t> draw_order(surfaces.size());
    std::iota(draw_order.begin(), draw_order.end(), std::size_t{0});
    std::stable_sort(draw_order.begin(), draw_order.end(), [&](std::size_t a, std::size_t b) {
        return surfaces[a]->Compare(surfaces[b]) < 0;
    });

    const auto* sprite = dynamic_cast<const TSprite*>(this);
    const TMatrix& draw_mat = sprite ? mat_sp : mat;
    std::string label;

    for (std::size_t k : draw_order) {
        TSurface& surf = *surfaces[k];
        if (surf.no_tris == 0 || !surf.TrianglesInRange()) continue;
        TSurface* anim_surf = k < anim_surf_list.size() ? anim_surf_list[k].get() : nullptr;

        PrepareBuffers(surf, anim != 0 ? anim_surf : nullptr);
        const bool deformed = anim_render != 0 && anim_surf && CoversSurface(*anim_surf, surf);

        render::DrawItem item;
        item.vertices = SourceOf(surf, deformed ? *anim_surf : surf, surf.DrawsFromBuffers());
        item.triangles = surf.no_tris;
        CombineBrushes(item, brush, surf.brush, fade_alpha);
        item.transparent = surf.alpha_enable == 1;
        item.layer_count =
            std::min(std::max(brush.no_texs, surf.brush.no_texs), render::TextureUnits());
        SetTextureLayers(item, brush, surf.brush);
        item.model = &draw_mat.grid[0][0];
        if (render::CountingEachDraw()) {
            label = DrawLabel(*this, k, item);
            item.label = &label;
        }
        render::DrawSurface(item);
    }

    render::EndMesh();
    return 0;
}
