#include "models.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "media.h"
#include "shapes.h"

namespace {

Model3DS OneObject(const MeshBuilder& mesh, const std::string& name, const std::string& material,
                   const std::string& texture) {
    return {{{material, texture}}, {mesh.ToObject(name, material)}};
}

} // namespace

Model3DS BuildBall() {
    MeshBuilder mesh;
    AddEllipsoid(mesh, {0, 0, 0}, {1.5f, 1.5f, 1.5f}, -90, 90, 48, 24, {});
    return OneObject(mesh, "Bola", "Bola", "bola.bmp");
}

// The cube stands on y = 0 in front of the origin (z from 0 to 3). The demo
// turns it round (yaw 180) so that it lies behind its pivot and rolls forward
// over the edge through the pivot, and stretches it to 6 units in x; the
// texture coordinates are laid out for that final size, one unit per 6 units.
Model3DS BuildCube() {
    constexpr float h = 1.5f, e = 3, border = 0.15f;
    const Point3 x{e, 0, 0}, y{0, e, 0}, z{0, 0, e};
    const TexRect wide{0, 0, 1, 0.5f}, square{0, 0, 0.5f, 0.5f};
    MeshBuilder mesh;
    AddPanel(mesh, {-h, 0, 0}, x, y, wide, border);        // front (-z)
    AddPanel(mesh, {h, 0, e}, x * -1, y, wide, border);    // back (+z)
    AddPanel(mesh, {h, 0, 0}, z, y, square, border);       // right (+x)
    AddPanel(mesh, {-h, 0, e}, z * -1, y, square, border); // left (-x)
    AddPanel(mesh, {-h, e, 0}, x, z, wide, border);        // top
    AddPanel(mesh, {h, 0, 0}, x * -1, z, wide, border);    // bottom
    return OneObject(mesh, "Cubo", "Cubo", "bola.bmp");
}

// The floor reaches far past where the cubes walk (from z = -20 to 165 after
// the demo's stretching by 80) and where the ball bounces, so that its edge
// always lies beyond the fog. Its grid is fine where the cameras see it
// closely, so that the reflections the engine generates per vertex follow the
// camera across it: lines 1/32 apart over -1..1 in x and -1..2.5 in z. Beyond,
// where the floor fades into the fog, the lines grow apart, each gap 1.1 times
// the last, out to 5 all round. The texture runs once over -1..1 and repeats,
// so the tiles keep their size.
constexpr float FLOOR_REACH = 5, FLOOR_GROWTH = 1.1f;

// The grid lines along one axis, with the fine lines from -1 + from/32 to
// -1 + to/32.
std::vector<float> FloorLines(int from, int to) {
    std::vector<float> lines;
    for (int i = from; i <= to; ++i)
        lines.push_back(-1 + 2.0f * i / 64);
    float gap = FLOOR_GROWTH / 32;
    for (float below = lines.front(); below > -FLOOR_REACH; gap *= FLOOR_GROWTH) {
        below = std::max(-FLOOR_REACH, below - gap);
        lines.insert(lines.begin(), below);
    }
    gap = FLOOR_GROWTH / 32;
    for (float above = lines.back(); above < FLOOR_REACH; gap *= FLOOR_GROWTH) {
        above = std::min(FLOOR_REACH, above + gap);
        lines.push_back(above);
    }
    return lines;
}

Model3DS BuildFloor() {
    const std::vector<float> xs = FloorLines(0, 64), zs = FloorLines(0, 112);
    MeshBuilder mesh;
    mesh.AddGrid(
        static_cast<int>(xs.size()) - 1, static_cast<int>(zs.size()) - 1,
        [&](int i, int j) {
            return Point3{xs[i], 0, zs[j]};
        },
        [&](int i, int j) {
            return TexCoord{(xs[i] + 1) / 2, (zs[j] + 1) / 2};
        });
    return OneObject(mesh, "Suelo", "Suelo", "baldosa.png");
}

// 5.1 x 4.2 units: the demo scales it by 1.5 and stands eight of them up as an
// octagon of radius 10 (sides of 8.28), ten rings 7 apart, leaving thin gaps.
// The face is raised 0.3 over a bevel 0.35 wide, mapped from above.
Model3DS BuildTunnelTile() {
    constexpr float w = 2.55f, d = 2.1f, bevel = 0.35f, height = 0.3f;
    auto mapped = [&](Point3 p) { return TexCoord{(p.x + w) / (2 * w), (p.z + d) / (2 * d)}; };
    MeshBuilder mesh;
    const Point3 top_corner{-w + bevel, height, -d + bevel};
    const Point3 top_right{2 * (w - bevel), 0, 0}, top_up{0, 0, 2 * (d - bevel)};
    AddPanel(mesh, top_corner, top_right, top_up,
             {mapped(top_corner).u, mapped(top_corner).v, 1 - mapped(top_corner).u,
              1 - mapped(top_corner).v},
             0.05f);
    // Each bevel runs from the outer edge on the ground up to the face, its
    // corners taken clockwise round the tile as seen from above.
    const Point3 outer[4] = {{w, 0, d}, {-w, 0, d}, {-w, 0, -d}, {w, 0, -d}};
    for (int k = 0; k < 4; ++k) {
        const Point3 a = outer[k], b = outer[(k + 1) % 4];
        auto inset = [&](Point3 p) {
            return Point3{p.x - std::copysign(bevel, p.x), height, p.z - std::copysign(bevel, p.z)};
        };
        const int bl = mesh.AddVertex(a, mapped(a)), br = mesh.AddVertex(b, mapped(b));
        const int tl = mesh.AddVertex(inset(a), mapped(inset(a)));
        const int tr = mesh.AddVertex(inset(b), mapped(inset(b)));
        mesh.AddTriangle(bl, tl, tr);
        mesh.AddTriangle(bl, tr, br);
    }
    return OneObject(mesh, "Baldosa", "Baldosa", "baldosa3.png");
}

// Lies just over the floor (which the demo puts at y = -0.01) and reaches past
// the cube's footprint, which the soft edge of its picture fills.
Model3DS BuildShadow() {
    constexpr float half = 2, lift = 0.02f;
    MeshBuilder mesh;
    AddPanel(mesh, {-half, lift, -half}, {2 * half, 0, 0}, {0, 0, 2 * half}, {}, 0);
    return OneObject(mesh, "Sombra", "Sombra", "shadow2.png");
}

void MakeModels(const std::filesystem::path& media) {
    Save3DS(BuildShip(), media / "nave2.3ds");
    Save3DS(BuildBall(), media / "bola2.3ds");
    Save3DS(BuildCube(), media / "cubo4.3ds");
    Save3DS(BuildFloor(), media / "suelo.3ds");
    Save3DS(BuildTunnelTile(), media / "baldosa3.3ds");
    Save3DS(BuildShadow(), media / "shadow.3ds");
    SaveB3D(BuildFigure(), media / "figure.b3d");
}
