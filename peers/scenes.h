// Triangle soups that the collision cross-checks and benchmarks build both in
// Vantor and in a peer engine: floors, walls, ramps and a bumpy terrain, in user
// space, each triangle's front face being the side (b - a) x (c - a) points to.
#pragma once
#include <array>
#include <cmath>
#include <vector>

#include "vantor.h"

namespace scenes {

using Point = std::array<float, 3>;
using Triangle = std::array<Point, 3>;
using Soup = std::vector<Triangle>;

// Corners a, b, c, d in order around a quad whose front face is (b - a) x (c - a).
inline void AddQuad(Soup& soup, Point a, Point b, Point c, Point d) {
    soup.push_back({a, b, c});
    soup.push_back({a, c, d});
}

// The square x, z in -half..half at height y, facing up.
inline void AddFloor(Soup& soup, float half, float y = 0.0f) {
    AddQuad(soup, {-half, y, -half}, {-half, y, half}, {half, y, half}, {half, y, -half});
}

// A wall in the plane x = x0 facing +x (facing_plus) or -x, over z0..z1.
inline void AddWallX(Soup& soup, float x0, float z0, float z1, bool facing_plus) {
    if (facing_plus) {
        AddQuad(soup, {x0, -20, z0}, {x0, 20, z0}, {x0, 20, z1}, {x0, -20, z1});
    } else {
        AddQuad(soup, {x0, -20, z0}, {x0, -20, z1}, {x0, 20, z1}, {x0, 20, z0});
    }
}

// A wall in the plane z = z0 facing -z, over x0..x1.
inline void AddWallZFacingBack(Soup& soup, float z0, float x0, float x1) {
    AddQuad(soup, {x0, -20, z0}, {x0, 20, z0}, {x1, 20, z0}, {x1, -20, z0});
}

// A ramp rising in +x from (x0, 0) at the given angle in degrees, 20 long, 40 wide.
inline void AddRamp(Soup& soup, float x0, float degrees) {
    const float radians = degrees * 3.14159265f / 180.0f;
    const float x1 = x0 + 20.0f * std::cos(radians), y1 = 20.0f * std::sin(radians);
    AddQuad(soup, {x0, 0, -20}, {x0, 0, 20}, {x1, y1, 20}, {x1, y1, -20});
}

// A terrain of cells x cells squares (two triangles each), one unit apart, with
// heights from a smooth rule; centred on the origin.
inline Soup Terrain(int cells) {
    Soup soup;
    const float half = cells * 0.5f;
    auto point = [&](int i, int k) {
        const float x = i - half, z = k - half;
        return Point{x, std::sin(x * 0.3f) * std::cos(z * 0.2f) * 3.0f, z};
    };
    for (int i = 0; i < cells; ++i)
        for (int k = 0; k < cells; ++k)
            AddQuad(soup, point(i, k), point(i, k + 1), point(i + 1, k + 1), point(i + 1, k));
    return soup;
}

// The soup as one Vantor mesh, 20,000 triangles per surface (each triangle has
// its own three vertices, and a surface numbers its vertices in 16 bits).
inline MeshPtr MeshOf(const Soup& soup) {
    MeshPtr mesh = CreateMesh();
    SurfacePtr surf;
    for (std::size_t t = 0; t < soup.size(); ++t) {
        if (t % 20000 == 0) surf = CreateSurface(mesh);
        int first = -1;
        for (const Point& p : soup[t]) {
            const int v = AddVertex(surf, p[0], p[1], p[2]);
            if (first < 0) first = v;
        }
        AddTriangle(surf, first, first + 1, first + 2);
    }
    return mesh;
}

} // namespace scenes
