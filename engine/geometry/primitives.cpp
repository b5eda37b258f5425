// The built-in shapes of TMesh: cube, UV sphere, cylinder and cone, each filling
// the box from -1 to +1 on every axis. Positions are given in the public
// convention and triangles corner by corner as AddTriangle takes them.
#include "core/degrees.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"

namespace {

// A point on the unit circle around the y axis: angle 90 is (0, 0, 1), angle 180
// is (1, 0, 0).
float CircleX(double a) { return static_cast<float>(-CosDeg(a)); }
float CircleZ(double a) { return static_cast<float>(SinDeg(a)); }

// Adds a vertex whose u, v go into both texture-coordinate sets.
int AddVertexBothSets(TSurface& surf, float x, float y, float z, float u, float v) {
    const int id = surf.AddVertex(x, y, z, u, v, 0);
    surf.VertexTexCoords(id, u, v, 0, 1);
    return id;
}

// A cap vertex, its texture coordinates taken from its place on the circle.
int AddCapVertex(TSurface& surf, double a, float y) {
    const float x = CircleX(a), z = CircleZ(a);
    return AddVertexBothSets(surf, x, y, z, x / 2 + 0.5f, z / 2 + 0.5f);
}

struct CubeVertex {
    float x, y, z, nx, ny, nz, u, v;
};

// The eight corners three times over (vertices k, k + 8 and k + 16 share corner
// k), each copy with the normal of one of the faces that meet there.
constexpr CubeVertex cube_vertices[24] = {
    {-1, -1, -1, 0, 0, -1, 0, 1}, {-1, 1, -1, 0, 0, -1, 0, 0},  {1, 1, -1, 0, 0, -1, 1, 0},
    {1, -1, -1, 0, 0, -1, 1, 1},  {-1, -1, 1, 0, 0, 1, 1, 1},   {-1, 1, 1, 0, 0, 1, 1, 0},
    {1, 1, 1, 0, 0, 1, 0, 0},     {1, -1, 1, 0, 0, 1, 0, 1},    {-1, -1, -1, 0, -1, 0, 0, 1},
    {-1, 1, -1, 0, 1, 0, 0, 0},   {1, 1, -1, 0, 1, 0, 1, 0},    {1, -1, -1, 0, -1, 0, 1, 1},
    {-1, -1, 1, 0, -1, 0, 0, 0},  {-1, 1, 1, 0, 1, 0, 0, 1},    {1, 1, 1, 0, 1, 0, 1, 1},
    {1, -1, 1, 0, -1, 0, 1, 0},   {-1, -1, -1, -1, 0, 0, 0, 1}, {-1, 1, -1, -1, 0, 0, 0, 0},
    {1, 1, -1, 1, 0, 0, 1, 0},    {1, -1, -1, 1, 0, 0, 1, 1},   {-1, -1, 1, -1, 0, 0, 1, 1},
    {-1, 1, 1, -1, 0, 0, 1, 0},   {1, 1, 1, 1, 0, 0, 0, 0},     {1, -1, 1, 1, 0, 0, 0, 1},
};

// Every face is wound counter-clockwise seen from outside, agreeing with its
// normals, so that back-face culling keeps the faces turned towards the viewer.
constexpr int cube_triangles[12][3] = {
    {0, 1, 2},    {0, 2, 3},    // z = -1
    {6, 5, 4},    {7, 6, 4},    // z = +1
    {14, 9, 13},  {10, 9, 14},  // y = +1
    {8, 15, 12},  {8, 11, 15},  // y = -1
    {22, 19, 18}, {23, 19, 22}, // x = +1
    {16, 21, 17}, {16, 20, 21}, // x = -1
};

// The sphere of two segments: four wedges from pole to pole, with the equator as
// their only ring.
void AddSphereWedges(TSurface& surf, int s) {
    const double d = 360.0 / (2 * s);
    const float du = 1.0f / (2 * s);
    float u = 1.0f;
    double a = 90.0;
    for (int i = 0; i < 4; ++i) {
        const int top = surf.AddVertex(0, 1, 0, u - du / 2, 0, 0);
        const int bottom = surf.AddVertex(0, -1, 0, u - du / 2, 1, 0);
        const int p = surf.AddVertex(CircleX(a), 0, CircleZ(a), u, 0.5f, 0);
        a += d;
        if (a >= 360.0) a -= 360.0;
        u -= du;
        const int q = surf.AddVertex(CircleX(a), 0, CircleZ(a), u, 0.5f, 0);
        surf.AddTriangle(top, p, q);
        surf.AddTriangle(q, p, bottom);
    }
}

// The triangles that meet at the poles, one pair per step around the axis.
void AddSphereCaps(TSurface& surf, int s) {
    const double d = 360.0 / (2 * s);
    const float du = 1.0f / (2 * s), dv = 1.0f / s;
    const auto y = static_cast<float>(CosDeg(d));
    const double radius = SinDeg(d);
    float u = 1.0f;
    double a = 90.0;
    for (int i = 0; i < 2 * s; ++i) {
        const int top = surf.AddVertex(0, 1, 0, u - du / 2, 0, 0);
        const int bottom = surf.AddVertex(0, -1, 0, u - du / 2, 1, 0);
        float x = static_cast<float>(-CosDeg(a) * radius),
              z = static_cast<float>(SinDeg(a) * radius);
        const int p = surf.AddVertex(x, y, z, u, dv, 0);
        const int p_low = surf.AddVertex(x, -y, z, u, 1 - dv, 0);
        a += d;
        u -= du;
        x = static_cast<float>(-CosDeg(a) * radius), z = static_cast<float>(SinDeg(a) * radius);
        const int q = surf.AddVertex(x, y, z, u, dv, 0);
        const int q_low = surf.AddVertex(x, -y, z, u, 1 - dv, 0);
        surf.AddTriangle(top, p, q);
        surf.AddTriangle(q_low, p_low, bottom);
    }
}

int AddRingVertex(TSurface& surf, double a, double ring, float u, float v) {
    const auto radius = SinDeg(ring);
    return AddVertexBothSets(surf, static_cast<float>(-CosDeg(a) * radius),
                             static_cast<float>(CosDeg(ring)),
                             static_cast<float>(SinDeg(a) * radius), u, v);
}

// The quads between the rings next to the poles, column by column.
void AddSphereBands(TSurface& surf, int s) {
    const double d = 360.0 / (2 * s);
    const float du = 1.0f / (2 * s), dv = 1.0f / s;
    float u = 1.0f;
    double a = 90.0;
    for (int column = 0; column < 2 * s; ++column) {
        float v = dv;
        for (int j = 1; j <= s - 2; ++j) {
            const int p0 = AddRingVertex(surf, a, d * j, u, v);
            const int p1 = AddRingVertex(surf, a, d * (j + 1), u, v + dv);
            const int p2 = AddRingVertex(surf, a + d, d * j, u - du, v);
            const int p3 = AddRingVertex(surf, a + d, d * (j + 1), u - du, v + dv);
            surf.AddTriangle(p2, p0, p1);
            surf.AddTriangle(p3, p2, p1);
            v += dv;
        }
        u -= du;
        a += d;
    }
}

// A ring of n + 1 vertices at height y, the last repeating the first with u 0.
void AddCylinderRing(TSurface& surf, int n, float y, float v) {
    const double d = 360.0 / n;
    const float du = 1.0f / n;
    float u = 1.0f;
    double a = 90.0;
    for (int k = 0; k < n; ++k) {
        AddVertexBothSets(surf, CircleX(a), y, CircleZ(a), u, v);
        u -= du;
        a += d;
    }
    AddVertexBothSets(surf, CircleX(90.0), y, CircleZ(90.0), 0, v);
}

// Both caps as fans around their first vertex.
void AddCylinderCaps(TSurface& surf, int n) {
    const double d = 360.0 / n;
    double a = 90.0;
    const int t0 = AddCapVertex(surf, a, 1);
    const int b0 = AddCapVertex(surf, a, -1);
    a += d;
    int tp = AddCapVertex(surf, a, 1);
    int bp = AddCapVertex(surf, a, -1);
    for (int k = 0; k < n - 2; ++k) {
        a += d;
        const int tn = AddCapVertex(surf, a, 1);
        const int bn = AddCapVertex(surf, a, -1);
        surf.AddTriangle(t0, tp, tn);
        surf.AddTriangle(bn, bp, b0);
        tp = tn, bp = bn;
    }
}

bool SegmentsInRange(int segments, int lowest) { return segments >= lowest && segments <= 100; }

} // namespace

std::shared_ptr<TMesh> TMesh::CreateCube(const std::shared_ptr<TEntity>& parent) {
    auto mesh = CreateMesh(parent);
    auto surf = mesh->CreateSurface();
    for (const CubeVertex& c : cube_vertices) {
        const int id = surf->AddVertex(c.x, c.y, c.z, 0, 0, 0);
        surf->VertexNormal(id, c.nx, c.ny, c.nz);
        surf->VertexTexCoords(id, c.u, c.v, 0, 0);
        surf->VertexTexCoords(id, c.u, c.v, 0, 1);
    }
    for (const auto& t : cube_triangles)
        surf->AddTriangle(t[0], t[1], t[2]);
    return mesh;
}

std::shared_ptr<TMesh> TMesh::CreateSphere(int segments, const std::shared_ptr<TEntity>& parent) {
    if (!SegmentsInRange(segments, 2)) return nullptr;
    auto mesh = CreateMesh(parent);
    auto surf = mesh->CreateSurface();
    if (segments == 2) {
        AddSphereWedges(*surf, segments);
    } else {
        AddSphereCaps(*surf, segments);
        AddSphereBands(*surf, segments);
    }
    // No vertex is shared between quads: welding by position makes the sphere smooth.
    mesh->UpdateNormals();
    return mesh;
}

std::shared_ptr<TMesh> TMesh::CreateCylinder(int segments, int solid,
                                             const std::shared_ptr<TEntity>& parent) {
    if (!SegmentsInRange(segments, 3)) return nullptr;
    const int n = segments;
    auto mesh = CreateMesh(parent);
    auto side = mesh->CreateSurface();
    AddCylinderRing(*side, n, 1, 0);
    AddCylinderRing(*side, n, -1, 1);
    for (int k = 1; k <= n; ++k) {
        const int top = k, bottom = n + 1 + k;
        side->AddTriangle(top, top - 1, bottom - 1);
        side->AddTriangle(bottom, top, bottom - 1);
    }
    if (solid == 1) AddCylinderCaps(*mesh->CreateSurface(), n);
    mesh->UpdateNormals();
    return mesh;
}

std::shared_ptr<TMesh> TMesh::CreateCone(int segments, int solid,
                                         const std::shared_ptr<TEntity>& parent) {
    if (!SegmentsInRange(segments, 3)) return nullptr;
    const int n = segments;
    const double d = 360.0 / n;
    const float du = 1.0f / n;
    float u = 1.0f;
    double a = 90.0;

    auto mesh = CreateMesh(parent);
    auto side = mesh->CreateSurface();
    auto base = solid == 1 ? mesh->CreateSurface() : nullptr;

    int apex = AddVertexBothSets(*side, 0, 1, 0, u - du / 2, 0);
    int rim = AddVertexBothSets(*side, CircleX(a), -1, CircleZ(a), u, 1);
    const int b0 = base ? AddCapVertex(*base, a, -1) : 0;
    a += d;
    int rim_next = AddVertexBothSets(*side, CircleX(a), -1, CircleZ(a), u - du, 1);
    int b_prev = base ? AddCapVertex(*base, a, -1) : 0;
    side->AddTriangle(rim_next, apex, rim);

    for (int k = 0; k < n - 1; ++k) {
        // Every side triangle has its own apex, whose u follows its column.
        u -= du;
        apex = AddVertexBothSets(*side, 0, 1, 0, u - du / 2, 0);
        a += d;
        rim = AddVertexBothSets(*side, CircleX(a), -1, CircleZ(a), u - du, 1);
        side->AddTriangle(rim, apex, rim_next);
        if (base) {
            const int bn = AddCapVertex(*base, a, -1);
            base->AddTriangle(bn, b_prev, b0); // the last one closes on b0 with no area
            b_prev = bn;
        }
        rim_next = rim;
    }
    mesh->UpdateNormals();
    return mesh;
}
