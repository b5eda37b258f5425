#include "collision/mesh_collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace collision {

namespace {

constexpr std::size_t max_leaf_triangles = 16;

// The axis along which box is longest: 1 (y) when its height is the largest
// extent, else 2 (z) when its depth is, else 0 (x).
int LongestAxis(const Box& box) {
    const Vector size = box.b - box.a;
    const float largest = std::max({size.x, size.y, size.z});
    if (largest == size.y) return 1;
    if (largest == size.z) return 2;
    return 0;
}

float Coordinate(const Vector& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Whether the segment a..b passes through the inside of triangle q (Moller and
// Trumbore's test). A segment in the triangle's plane does not, nor one that
// ends on it or meets only its border (within a little more than rounding):
// meshes that touch do not cross. Meshes that truly pass through each other
// cross inside some triangle.
bool SegmentCrosses(const Vector& a, const Vector& b, const Vector (&q)[3]) {
    constexpr float touch = 1e-5f; // in the segment's and the triangle's own parameters
    const Vector e1 = q[1] - q[0], e2 = q[2] - q[0], dir = b - a;
    const Vector p = dir.Cross(e2);
    const float det = e1.Dot(p);
    if (std::abs(det) < 1e-12f) return false;
    const Vector from = a - q[0];
    const float u = from.Dot(p) / det;
    if (u <= touch || u >= 1.0f - touch) return false;
    const Vector s = from.Cross(e1);
    const float v = dir.Dot(s) / det;
    if (v <= touch || u + v >= 1.0f - touch) return false;
    const float t = e2.Dot(s) / det;
    return t > touch && t < 1.0f - touch;
}

// Where the infinite line enters box widened by r on every side; false when it
// passes the box. A sphere of radius r swept along the line can touch nothing in
// the box before that parameter.
bool EntersAt(const Box& box, const Line& line, float r, float& entry) {
    float near = -std::numeric_limits<float>::infinity();
    float far = std::numeric_limits<float>::infinity();
    const float o[3] = {line.o.x, line.o.y, line.o.z}, d[3] = {line.d.x, line.d.y, line.d.z};
    const float a[3] = {box.a.x - r, box.a.y - r, box.a.z - r};
    const float b[3] = {box.b.x + r, box.b.y + r, box.b.z + r};
    for (int k = 0; k < 3; ++k) {
        if (d[k] == 0.0f) {
            if (o[k] < a[k] || o[k] > b[k]) return false;
            continue;
        }
        float t0 = (a[k] - o[k]) / d[k], t1 = (b[k] - o[k]) / d[k];
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) return false;
    }
    entry = near;
    return true;
}

bool TrianglesCross(const Vector (&p)[3], const Vector (&q)[3]) {
    for (int e = 0; e < 3; ++e) {
        if (SegmentCrosses(p[e], p[(e + 1) % 3], q)) return true;
        if (SegmentCrosses(q[e], q[(e + 1) % 3], p)) return true;
    }
    return false;
}

} // namespace

MeshCollider::MeshCollider(std::vector<Vertex> vertices, std::vector<Triangle> unsorted) {
    std::vector<Vector> centres;
    centres.reserve(unsorted.size());
    for (const Triangle& tri : unsorted)
        centres.push_back(
            (vertices[tri.verts[0]] + vertices[tri.verts[1]] + vertices[tri.verts[2]]) / 3.0f);
    triangles.reserve(unsorted.size());
    corners.reserve(unsorted.size());
    triangle_boxes.reserve(unsorted.size());
    std::vector<int> all(unsorted.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    CreateNode(std::move(all), unsorted, vertices, centres);
}

int MeshCollider::CreateNode(std::vector<int> list, const std::vector<Triangle>& unsorted,
                             const std::vector<Vertex>& vertices,
                             const std::vector<Vector>& centres) {
    const int number = static_cast<int>(nodes.size());
    nodes.emplace_back();
    Box box;
    for (int tri : list)
        for (int v : unsorted[tri].verts)
            box.Update(vertices[v]);
    nodes[number].box = box;
    if (list.size() <= max_leaf_triangles) {
        nodes[number].first = static_cast<int>(triangles.size());
        nodes[number].count = static_cast<int>(list.size());
        for (int tri : list) {
            const Triangle& t = unsorted[tri];
            triangles.push_back(t);
            corners.push_back({vertices[t.verts[0]], vertices[t.verts[1]], vertices[t.verts[2]]});
            Box own;
            own.Update(corners.back()[0]), own.Update(corners.back()[1]),
                own.Update(corners.back()[2]);
            triangle_boxes.push_back(own);
        }
        return number;
    }
    const int axis = LongestAxis(box);
    std::stable_sort(list.begin(), list.end(), [&](int l, int r) {
        return Coordinate(centres[l], axis) < Coordinate(centres[r], axis);
    });
    const auto half = list.begin() + static_cast<std::ptrdiff_t>(list.size() / 2);
    const int low = CreateNode(std::vector<int>(list.begin(), half), unsorted, vertices, centres);
    const int high = CreateNode(std::vector<int>(half, list.end()), unsorted, vertices, centres);
    nodes[number].children[0] = low;
    nodes[number].children[1] = high;
    return number;
}

MeshCollider::Sweep MeshCollider::SweepOf(const Line& line, float radius, const Transform& t) {
    const Transform to_local = t.Inverse();
    Box query = Box::Of(line);
    query.Expand(radius);
    // The line in the mesh's frame, and a radius there that no scaling of t makes
    // too small (the Frobenius norm bounds how far the inverse stretches), with a
    // margin so that rounding never drops a contact that would tie the best.
    const Matrix& m = to_local.m;
    const float stretch = std::sqrt(m.i.Dot(m.i) + m.j.Dot(m.j) + m.k.Dot(m.k));
    Sweep sweep{query.Transformed(to_local), to_local * line, radius * stretch + 1e-3f};
    // A mesh flattened to a plane or a line has no inverse; its triangles that
    // still have an area are met all the same, found without the boxes.
    sweep.cull = std::isfinite(stretch);
    return sweep;
}

bool MeshCollider::Collide(const Line& line, float radius, const Transform& t,
                           Collision& record) const {
    if (nodes.empty()) return false;
    return Collide(nodes.front(), SweepOf(line, radius, t), line, radius, t, record);
}

bool MeshCollider::Reaches(const Box& box, const Sweep& sweep, const Collision& record) {
    if (!sweep.cull) return true;
    if (!box.Overlaps(sweep.query)) return false;
    float entry;
    return EntersAt(box, sweep.local_line, sweep.local_radius, entry) && entry <= record.time;
}

void MeshCollider::Overlaps(const Vector& centre, float radius, float reach, const Transform& t,
                            bool soft, float squash, std::vector<Overlap>& out) const {
    if (nodes.empty()) return;
    const Sweep sweep = SweepOf({centre, {}}, reach, t);
    Overlaps(nodes.front(), sweep, {centre, radius, reach, squash, soft}, t, out);
}

void MeshCollider::Overlaps(const Node& node, const Sweep& sweep, const Near& near,
                            const Transform& t, std::vector<Overlap>& out) const {
    if (sweep.cull && !node.box.Overlaps(sweep.query)) return;
    for (int n = node.first; n < node.first + node.count; ++n) {
        if (sweep.cull && !triangle_boxes[n].Overlaps(sweep.query)) continue;
        const Corners& c = corners[n];
        const Vector p0 = t * c[0], p1 = t * c[1], p2 = t * c[2];
        const Vector face = (p1 - p0).Cross(p2 - p0);
        const float area = face.Length();
        // Behind the face (it is met from the front only), or no area.
        const float above = face.Dot(near.centre - p0) / area;
        if (!(area > 0.0f) || above < -COLLISION_EPSILON) continue;
        // No nearer than the plane: a centre farther from the plane than reach
        // (with room for rounding) is as far from the triangle.
        if (above > near.reach * (1.0f + 1e-3f)) continue;
        const Vector way = near.centre - NearestOnTriangle(near.centre, p0, p1, p2);
        const float distance = way.Length();
        if (!(distance < near.reach)) continue;
        const Vector unit = distance > 0.0f ? way / distance : face / area;
        out.push_back({unit, near.radius - distance, Clearance(unit, near.squash), near.soft});
    }
    for (int child : node.children)
        if (child >= 0) Overlaps(nodes[child], sweep, near, t, out);
}

bool MeshCollider::Collide(const Node& node, const Sweep& sweep, const Line& line, float radius,
                           const Transform& t, Collision& record) const {
    if (!Reaches(node.box, sweep, record)) return false;
    bool hit = false;
    for (int n = node.first; n < node.first + node.count; ++n) {
        if (!Reaches(triangle_boxes[n], sweep, record)) continue;
        const Corners& c = corners[n];
        if (!record.TriangleCollide(line, radius, t * c[0], t * c[1], t * c[2])) continue;
        record.surface = triangles[n].surface;
        record.index = triangles[n].index;
        hit = true;
    }
    for (int child : node.children)
        if (child >= 0) hit = Collide(nodes[child], sweep, line, radius, t, record) || hit;
    return hit;
}

bool MeshCollider::Intersects(const Transform& mine, const MeshCollider& other,
                              const Transform& theirs) const {
    if (other.nodes.empty()) return false;
    const Transform into_other = theirs.Inverse() * mine;
    for (const Corners& mine_at : corners) {
        Vector moved[3];
        Box box;
        for (int c = 0; c < 3; ++c) {
            moved[c] = into_other * mine_at[c];
            box.Update(moved[c]);
        }
        if (other.Crosses(other.nodes.front(), box, moved)) return true;
    }
    return false;
}

bool MeshCollider::Crosses(const Node& node, const Box& box,
                           const Vector (&other_corners)[3]) const {
    if (!node.box.Overlaps(box)) return false;
    for (int n = node.first; n < node.first + node.count; ++n) {
        if (!triangle_boxes[n].Overlaps(box)) continue;
        const Vector mine[3] = {corners[n][0], corners[n][1], corners[n][2]};
        if (TrianglesCross(other_corners, mine)) return true;
    }
    for (int child : node.children)
        if (child >= 0 && Crosses(nodes[child], box, other_corners)) return true;
    return false;
}

void MeshInfo::AddSurface(std::span<const int> indices, std::span<const float> coords,
                          int surface) {
    const int offset = static_cast<int>(vertices.size());
    const int vertex_count = static_cast<int>(coords.size() / 3);
    const int triangle_count = static_cast<int>(indices.size() / 3);
    for (int t = 0; t < triangle_count; ++t) {
        const int* corners = &indices[3 * static_cast<std::size_t>(t)];
        const bool in_range =
            std::all_of(corners, corners + 3, [&](int v) { return v >= 0 && v < vertex_count; });
        if (!in_range) continue;
        triangles.push_back(
            {surface, {corners[0] + offset, corners[1] + offset, corners[2] + offset}, t});
    }
    for (int v = 0; v < vertex_count; ++v)
        vertices.push_back({coords[3 * v], coords[3 * v + 1], coords[3 * v + 2]});
}

} // namespace collision
