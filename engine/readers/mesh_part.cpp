/*
 * Turns gathered geometry into surfaces of a mesh. AddTo fills in normals, then passes the part to
 * AddSurface whole when its vertex count fits a surface. Otherwise Cut splits it into pieces, each
 * renumbering only the vertices its triangles use and copying their values through Pick.
 * AddSurface moves the arrays into a new surface, replaces wrongly sized colours and coordinates
 * with defaults, adds the triangles and paints them. For a part with bones it also appends an
 * animation surface.
 */
#include "readers/mesh_part.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "geometry/brush.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"

namespace {

// Vertex numbers in a surface run 0..65535, so a part of exactly 65536 vertices still goes into
// one surface.
constexpr std::uint32_t max_surface_vertices = 65536; // 16-bit indices

// Writes (b - a) x (c - a): its length is twice the triangle's area, and it points toward a viewer
// who sees a, b, c counter-clockwise.
void Cross(const float* a, const float* b, const float* c, float* out) {
    const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    out[0] = u[1] * v[2] - u[2] * v[1];
    out[1] = u[2] * v[0] - u[0] * v[2];
    out[2] = u[0] * v[1] - u[1] * v[0];
}

// Copies per-vertex values of the chosen vertices, width values each.
template <class T>
std::vector<T> Pick(const std::vector<T>& values, const std::vector<std::uint32_t>& chosen,
                    std::size_t width) {
    std::vector<T> picked;
    // An absent array stays absent in every piece, so AddSurface later fills in its default.
    // Example: uv0 with width 2 and chosen {7, 2} gives values[14], [15], [4], [5]. Bones and
    // weights use width 1, since each entry already holds four values.
    if (values.empty()) return picked;
    picked.reserve(chosen.size() * width);
    for (const std::uint32_t v : chosen)
        for (std::size_t k = 0; k < width; ++k)
            picked.push_back(values[v * width + k]);
    return picked;
}

// The part cut into pieces of at most max_surface_vertices vertices each, the
// triangles kept whole and in order.
std::vector<TMeshPart> Cut(const TMeshPart& part) {
    std::vector<TMeshPart> pieces;
    std::unordered_map<std::uint32_t, std::uint32_t> local;
    std::vector<std::uint32_t> chosen, triangles;
    auto flush = [&] {
        if (triangles.empty()) return;
        TMeshPart piece;
        piece.coords = Pick(part.coords, chosen, 3);
        piece.normals = Pick(part.normals, chosen, 3);
        piece.colors = Pick(part.colors, chosen, 4);
        piece.uv0 = Pick(part.uv0, chosen, 2);
        piece.uv1 = Pick(part.uv1, chosen, 2);
        piece.bones = Pick(part.bones, chosen, 1);
        piece.weights = Pick(part.weights, chosen, 1);
        piece.triangles = std::move(triangles);
        pieces.push_back(std::move(piece));
        local.clear();
        chosen.clear();
        triangles.clear();
    };
    for (std::size_t t = 0; t + 2 < part.triangles.size(); t += 3) {
        // Cuts before any triangle that could add three new vertices past the limit, even when its
        // corners are already in the piece. At 65534 chosen, 65534 + 3 > 65536, so a piece may
        // close slightly short.
        if (chosen.size() + 3 > max_surface_vertices) flush();
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t v = part.triangles[t + k];
            // A vertex gets the next local number the first time a piece meets it and keeps it
            // after; numbering restarts per piece, so a vertex shared across pieces is copied into
            // each. Example: (10, 11, 12), (12, 11, 13) gives chosen {10, 11, 12, 13} and
            // triangles (0, 1, 2), (2, 1, 3).
            auto [it, added] = local.try_emplace(v, static_cast<std::uint32_t>(chosen.size()));
            if (added) chosen.push_back(v);
            triangles.push_back(it->second);
        }
    }
    flush();
    return pieces;
}

// The deformed copy animation writes into (its positions are set by the caller),
// with the part's bone numbers and weights.
std::shared_ptr<TSurface> AnimationSurface(const TMeshPart& part, int verts) {
    auto anim = std::make_shared<TSurface>();
    anim->no_verts = verts;
    anim->vert_array_size = std::max(verts, 1);
    // Each of the eight arrays is one entry longer than the vertex count, with entries past the
    // part's vertices zero.
    const auto slots = static_cast<std::size_t>(verts) + 1;
    std::array<std::vector<int>*, 4> numbers = {&anim->vert_bone1_no, &anim->vert_bone2_no,
                                                &anim->vert_bone3_no, &anim->vert_bone4_no};
    std::array<std::vector<float>*, 4> weights = {&anim->vert_weight1, &anim->vert_weight2,
                                                  &anim->vert_weight3, &anim->vert_weight4};
    for (std::size_t k = 0; k < 4; ++k) {
        numbers[k]->reserve(slots);
        weights[k]->reserve(slots);
        // The k-th of each vertex's four goes into the k-th array: bones {3, 1, 0, 0} on vertex 0
        // set vert_bone1_no[0] = 3 and vert_bone2_no[0] = 1. part.weights needs at least as many
        // entries as part.bones.
        for (std::size_t v = 0; v < part.bones.size(); ++v) {
            numbers[k]->push_back(part.bones[v][k]);
            weights[k]->push_back(part.weights[v][k]);
        }
        numbers[k]->resize(slots, 0);
        weights[k]->resize(slots, 0.0f);
    }
    anim->vmin = 0;
    anim->vmax = verts - 1;
    return anim;
}

// The part's arrays move into the new surface: they are laid out as it stores
// them (internal space), so only absent colours and coordinates are filled in.
void AddSurface(TMesh& mesh, TMeshPart&& part, const TBrush& brush) {
    auto surf = mesh.CreateSurface();
    const int verts = part.VertexCount();
    const auto n = static_cast<std::size_t>(verts);
    surf->no_verts = verts;
    surf->vert_array_size = std::max(verts, 1);
    // Any size but the full one counts as absent: a colour array of the wrong length is replaced
    // whole with white.
    if (part.colors.size() != n * 4) part.colors.assign(n * 4, 1.0f);
    if (part.uv0.size() != n * 2) part.uv0.assign(n * 2, 0.0f);
    if (part.uv1.size() != n * 2) part.uv1.assign(n * 2, 0.0f);
    auto anim = part.bones.empty() ? nullptr : AnimationSurface(part, verts);
    surf->vert_coords = std::move(part.coords);
    surf->vert_norm = std::move(part.normals);
    surf->vert_col = std::move(part.colors);
    surf->vert_tex_coords0 = std::move(part.uv0);
    surf->vert_tex_coords1 = std::move(part.uv1);
    ++surf->shape_edits;
    surf->ReserveTriangles(static_cast<int>(part.triangles.size() / 3));
    // Each triangle goes in with its corners reversed: (0, 1, 2) in the part becomes
    // AddTriangle(2, 1, 0).
    for (std::size_t t = 0; t + 2 < part.triangles.size(); t += 3)
        surf->AddTriangle(static_cast<int>(part.triangles[t + 2]),
                          static_cast<int>(part.triangles[t + 1]),
                          static_cast<int>(part.triangles[t]));
    surf->PaintSurface(brush);
    if (anim) {
        // The part's positions were moved into surf above, so the animation surface copies them
        // from there.
        anim->vert_coords = surf->vert_coords;
        mesh.anim_surf_list.push_back(anim);
    }
}

} // namespace

void TMeshPart::ComputeNormals() {
    // One zeroed normal per position. Every triangle index must name a vertex, since indices are
    // used unchecked.
    normals.assign(coords.size(), 0.0f);
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        float n[3];
        const std::uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // Left unnormalised, so a larger triangle pulls its corners' normals further and the sum
        // is area-weighted.
        Cross(&coords[3 * a], &coords[3 * b], &coords[3 * c], n);
        for (const std::uint32_t v : {a, b, c})
            for (std::size_t k = 0; k < 3; ++k)
                normals[3 * v + k] += n[k];
    }
    for (std::size_t v = 0; v + 2 < normals.size(); v += 3) {
        const float length = std::sqrt(normals[v] * normals[v] + normals[v + 1] * normals[v + 1] +
                                       normals[v + 2] * normals[v + 2]);
        // A vertex in no triangle, or only in flat ones, keeps (0, 0, 0).
        if (length > 0)
            for (std::size_t k = 0; k < 3; ++k)
                normals[v + k] /= length;
    }
}

bool TMeshPart::DropBadTriangles() {
    const auto count = static_cast<std::uint32_t>(VertexCount());
    // A leftover of one or two indices makes the answer false; the resize below drops it.
    bool all_good = triangles.size() % 3 == 0;
    // The good triangles move down over the bad ones, in place.
    std::size_t kept = 0;
    // Kept triangles stay in order. Example: {0,1,2, 0,9,1, 2,1,3} with 4 vertices drops the
    // middle triangle and moves the last to positions 3..5. That leaves six indices and returns
    // false.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        if (triangles[t] < count && triangles[t + 1] < count && triangles[t + 2] < count) {
            if (kept != t)
                for (std::size_t k = 0; k < 3; ++k)
                    triangles[kept + k] = triangles[t + k];
            kept += 3;
        } else {
            all_good = false;
        }
    }
    triangles.resize(kept);
    return all_good;
}

void TMeshPart::AddTo(TMesh& mesh, const TBrush& brush) {
    if (triangles.empty()) return;
    if (normals.size() != coords.size()) ComputeNormals();
    // A part that fits goes whole, unused vertices included; a larger one is cut, and each piece
    // keeps only vertices its triangles use.
    if (VertexCount() <= static_cast<int>(max_surface_vertices))
        return AddSurface(mesh, std::move(*this), brush);
    for (TMeshPart& piece : Cut(*this))
        AddSurface(mesh, std::move(piece), brush);
}
