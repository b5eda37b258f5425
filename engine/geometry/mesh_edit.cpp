// Whole-mesh edits of TMesh: flipping, painting, fitting, scaling, rotating,
// moving, transforming, and smooth normals.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "collision/col_tree.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"
#include "geometry/weld_grid.h"

namespace {

using Vec3 = std::array<float, 3>;

// Stored vertices of a surface that its arrays actually hold.
int HeldVertices(const std::vector<float>& array, int no_verts) {
    // Clamps to what the array holds: no_verts 10 with 24 floats gives 8.
    return std::min(no_verts, static_cast<int>(array.size() / 3));
}

// Calls f on the stored x, y, z of every vertex in array (positions or normals).
template <class F> void ForEachTriple(std::vector<float>& array, int no_verts, F f) {
    const int count = HeldVertices(array, no_verts);
    for (int v = 0; v < count; ++v)
        f(array[3 * v], array[3 * v + 1], array[3 * v + 2]);
}

// (x, y, z, w) x m as a row vector; w 1 adds the translation row, 0 leaves it out.
void TransformRow(const TMatrix& m, float w, float& x, float& y, float& z) {
    // Copies are taken so that each output is computed from the original x, y and z.
    const float ox = x, oy = y, oz = z;
    // Row-vector convention: grid[3] is the translation row, weighted by w.
    x = ox * m.grid[0][0] + oy * m.grid[1][0] + oz * m.grid[2][0] + w * m.grid[3][0];
    y = ox * m.grid[0][1] + oy * m.grid[1][1] + oz * m.grid[2][1] + w * m.grid[3][1];
    z = ox * m.grid[0][2] + oy * m.grid[1][2] + oz * m.grid[2][2] + w * m.grid[3][2];
}

void TransformSurface(TSurface& surf, const TMatrix& m) {
    // Positions take the translation (w 1) and normals do not (w 0); normals are not renormalised,
    // so a scaling matrix leaves them off unit length.
    ForEachTriple(surf.vert_coords, surf.no_verts,
                  [&m](float& x, float& y, float& z) { TransformRow(m, 1.0f, x, y, z); });
    ForEachTriple(surf.vert_norm, surf.no_verts,
                  [&m](float& x, float& y, float& z) { TransformRow(m, 0.0f, x, y, z); });
}

Vec3 StoredPosition(const TSurface& surf, int v) {
    return {surf.vert_coords[3 * v], surf.vert_coords[3 * v + 1], surf.vert_coords[3 * v + 2]};
}

// Unit normal of (p1 - p0) x (p2 - p1); false for a triangle without area.
bool UnitFaceNormal(const Vec3& p0, const Vec3& p1, const Vec3& p2, Vec3& n) {
    const Vec3 a{p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const Vec3 b{p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    // The cross product's sign follows the corner order, so the winding decides which way the
    // normal faces.
    n = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (length == 0.0f) return false;
    for (float& c : n)
        c /= length;
    return true;
}

// Each vertex gets the normalised sum of the face normals of every triangle corner
// at its position; a face adds once per corner there. Vertices that no triangle
// with an area touches keep their normal.
void SmoothSurface(TSurface& surf) {
    // Only vertices that have both a stored position and a stored normal take part.
    const int verts = std::min(HeldVertices(surf.vert_coords, surf.no_verts),
                               HeldVertices(surf.vert_norm, surf.no_verts));
    // slot[v] names the group of positions vertex v was welded into, and sums gets one entry per
    // group.
    TWeldGrid grid(verts);
    std::vector<int> slot(verts);
    for (int v = 0; v < verts; ++v)
        slot[v] = grid.Weld(StoredPosition(surf, v));

    std::vector<Vec3> sums(grid.Count(), Vec3{0, 0, 0});
    for (int t = 0; t < surf.no_tris; ++t) {
        const int c0 = surf.tris[3 * t], c1 = surf.tris[3 * t + 1], c2 = surf.tris[3 * t + 2];
        // A triangle that names a vertex beyond those held is skipped.
        if (c0 >= verts || c1 >= verts || c2 >= verts) continue;
        Vec3 n;
        if (!UnitFaceNormal(StoredPosition(surf, c0), StoredPosition(surf, c1),
                            StoredPosition(surf, c2), n))
            continue;
        for (int corner : {c0, c1, c2})
            for (int k = 0; k < 3; ++k)
                sums[slot[corner]][k] += n[k];
    }

    for (int v = 0; v < verts; ++v) {
        const Vec3& sum = sums[slot[v]];
        const float length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
        // A zero sum, such as from two opposite faces cancelling, leaves the old normal in place.
        if (length == 0.0f) continue;
        for (int k = 0; k < 3; ++k)
            surf.vert_norm[3 * v + k] = sum[k] / length;
    }
    // Or-ed in so that other pending buffer updates are kept.
    surf.reset_vbo |= TSurface::RESET_NORMALS;
}

} // namespace

void TMesh::FlipMesh() {
    for (const auto& surf : *surf_list) {
        // The loop also stops at the end of the stored indices; swapping corners 0 and 2 reverses
        // the winding.
        for (int t = 0; t < surf->no_tris && 3 * t + 2 < static_cast<int>(surf->tris.size()); ++t)
            std::swap(surf->tris[3 * t], surf->tris[3 * t + 2]);
        ForEachTriple(surf->vert_norm, surf->no_verts,
                      [](float& x, float& y, float& z) { x = -x, y = -y, z = -z; });
        surf->reset_vbo |= TSurface::RESET_NORMALS | TSurface::RESET_TRIS;
    }
    // Only the collision tree is reset: positions do not move, so the box stays valid.
    col_tree->reset_col_tree = 1;
}

void TMesh::PaintMesh(const TBrush& brush) {
    for (const auto& surf : *surf_list)
        surf->PaintSurface(brush);
}

int TMesh::EntityBlend(int blend) {
    // The entity's mode is set first, then copied into each surface brush of the shared list.
    TEntity::EntityBlend(blend);
    for (const auto& surf : *surf_list)
        surf->brush.blend = blend;
    return 0;
}

void TMesh::FitMesh(float x, float y, float z, float width, float height, float depth,
                    int uniform) {
    // These read the cached box through GetBounds.
    const float mesh_width = MeshWidth(), mesh_height = MeshHeight(), mesh_depth = MeshDepth();
    if (uniform == 1) {
        // The axis that fills its box keeps it; the others shrink in proportion and
        // are centred in theirs.
        const float a = mesh_width / width, b = mesh_height / height, c = mesh_depth / depth;
        if (a >= b && a >= c) {
            y += (height - mesh_height / a) / 2, z += (depth - mesh_depth / a) / 2;
            height = mesh_height / a, depth = mesh_depth / a;
        } else if (b > c) {
            x += (width - mesh_width / b) / 2, z += (depth - mesh_depth / b) / 2;
            width = mesh_width / b, depth = mesh_depth / b;
        } else {
            x += (width - mesh_width / c) / 2, y += (height - mesh_height / c) / 2;
            width = mesh_width / c, height = mesh_height / c;
        }
    }

    // A fresh box is computed here from the public coordinates, apart from the cached one.
    Vec3 low{1410065408.0f, 1410065408.0f, 1410065408.0f};
    Vec3 high{-1410065408.0f, -1410065408.0f, -1410065408.0f};
    for (const auto& surf : *surf_list) {
        for (int v = 0; v < surf->no_verts; ++v) {
            const Vec3 p{surf->VertexX(v), surf->VertexY(v), surf->VertexZ(v)};
            for (int k = 0; k < 3; ++k)
                low[k] = std::min(low[k], p[k]), high[k] = std::max(high[k], p[k]);
        }
    }

    const Vec3 origin{x, y, z}, size{width, height, depth};
    // The inverse of the stretch on each axis: a mesh 4 wide fitted into 8 halves the x normal,
    // and no renormalising follows.
    const Vec3 normal_scale{mesh_width / width, mesh_height / height, mesh_depth / depth};
    for (const auto& surf : *surf_list) {
        for (int v = 0; v < surf->no_verts; ++v) {
            const Vec3 p{surf->VertexX(v), surf->VertexY(v), surf->VertexZ(v)};
            Vec3 fitted;
            for (int k = 0; k < 3; ++k) {
                const float extent = high[k] - low[k];
                // On a flat axis every vertex maps to the origin of that axis.
                const float f = std::fabs(extent) < 0.0001f ? 0.0f : (p[k] - low[k]) / extent;
                // low maps to origin and high to origin plus size.
                fitted[k] = origin[k] + f * size[k];
            }
            surf->VertexCoords(v, fitted[0], fitted[1], fitted[2]);
            surf->VertexNormal(v, surf->VertexNX(v) * normal_scale[0],
                               surf->VertexNY(v) * normal_scale[1],
                               surf->VertexNZ(v) * normal_scale[2]);
        }
        surf->reset_vbo |= TSurface::RESET_COORDS | TSurface::RESET_NORMALS;
    }
    MarkShapeChanged();
}

// The z factor scales the stored z, which is the same as scaling the public one.
void TMesh::ScaleMesh(float x, float y, float z) {
    for (const auto& surf : *surf_list) {
        // Only positions are scaled; normals stay as they were.
        ForEachTriple(surf->vert_coords, surf->no_verts,
                      [=](float& px, float& py, float& pz) { px *= x, py *= y, pz *= z; });
        surf->reset_vbo |= TSurface::RESET_COORDS;
    }
    MarkShapeChanged();
}

void TMesh::PositionMesh(float x, float y, float z) {
    for (const auto& surf : *surf_list) {
        ForEachTriple(surf->vert_coords, surf->no_verts,
                      [=](float& px, float& py, float& pz) { px += x, py += y, pz -= z; });
        surf->reset_vbo |= TSurface::RESET_COORDS;
    }
    MarkShapeChanged();
}

void TMesh::RotateMesh(float pitch, float yaw, float roll) {
    TMatrix rotation;
    rotation.LoadIdentity();
    // The rotation has no translation, so TransformSurface's w of 1 adds nothing to positions.
    rotation.Rotate(-pitch, yaw, roll);
    for (const auto& surf : *surf_list) {
        TransformSurface(*surf, rotation);
        surf->reset_vbo |= TSurface::RESET_COORDS | TSurface::RESET_NORMALS;
    }
    MarkShapeChanged();
}

void TMesh::TransformMesh(const TMatrix& matrix) {
    // No reset_vbo flags are set either; AddMesh later sets RESET_ALL on the surfaces it fills.
    for (const auto& surf : *surf_list)
        TransformSurface(*surf, matrix);
}

int TMesh::UpdateNormals() {
    // Each surface is smoothed on its own, so vertices at the same position on different surfaces
    // keep separate normals.
    for (const auto& surf : *surf_list)
        SmoothSurface(*surf);
    return 0;
}
