// CrowdLevel: a random walled level as a game builds one (a hilly floor of many
// triangles, ramps, stairs, crates met as boxes, lifts, sideways platforms and
// spinning bars) with a crowd of round, flat and tall movers that walk, fall,
// jump and meet while some are freed, copied and teleported. After each update
// it says which movers left the world: below the floor, outside the walls,
// inside a solid, or not finite. The soak test and the crowd benchmark share it.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "vantor.h"

namespace crowd {

constexpr int mover_type = 1, level_type = 2, crate_type = 3, moving_type = 4;
constexpr float gravity = 0.1f; // per update

struct Settings {
    unsigned seed = 1;
    int movers = 1000;
    int cells = 128;     // the floor is cells x cells squares, two triangles each
    float half = 40.0f;  // the walls stand at -half and half in x and z
    float churn = 0.02f; // chance per update of each of a free, a copy and a teleport
};

class Level {
  public:
    using Point = std::array<float, 3>;

    explicit Level(const Settings& settings) : s(settings), random(settings.seed) {
        std::uniform_real_distribution<float> phase(0, 6.2831853f), freq(0.1f, 0.3f);
        hill = {freq(random), phase(random), freq(random), phase(random)};
        BuildFloorAndWalls();
        for (int i = 0; i < 6; ++i)
            AddRamp();
        for (int i = 0; i < 4; ++i)
            AddStairs();
        for (int i = 0; i < 40; ++i)
            AddCrate();
        for (int i = 0; i < 6; ++i)
            AddMover(Moving::lift);
        for (int i = 0; i < 6; ++i)
            AddMover(Moving::platform);
        for (int i = 0; i < 4; ++i)
            AddMover(Moving::bar);
        Collisions(mover_type, level_type, COLLIDE_POLYGONS, RESPONSE_SLIDE);
        Collisions(mover_type, crate_type, COLLIDE_BOX, RESPONSE_SLIDE);
        Collisions(mover_type, moving_type, COLLIDE_POLYGONS, RESPONSE_SLIDE);
        Collisions(mover_type, mover_type, COLLIDE_SPHERE, RESPONSE_SLIDE);
        for (int m = 0; m < s.movers; ++m)
            Spawn();
    }

    std::size_t Movers() const { return crowd.size(); }
    int FloorTriangles() const { return 2 * s.cells * s.cells; }

    // One frame: Move, then the world update.
    void Step() {
        Move();
        UpdateWorld(1);
    }
    // The level's moving parts and the crowd move, and the churn happens.
    void Move() {
        ++frame;
        MoveLevel();
        for (Walker& w : crowd)
            w.stood = Where(w.ent);
        Churn();
        for (Walker& w : crowd) {
            Walk(w);
            w.asked = Where(w.ent);
        }
    }

    using Triangle = std::array<Point, 3>;
    // The level that does not move as triangles in world space, each facing
    // (b - a) x (c - a): the floor, the walls, the blocks and the crates' boxes.
    std::vector<Triangle> StaticTriangles() const {
        std::vector<Triangle> soup;
        const auto world = [](float x, float y, float z, const EntityPtr& from) {
            TFormPoint(x, y, z, from, nullptr);
            return Point{TFormedX(), TFormedY(), TFormedZ()};
        };
        for (const MeshPtr& mesh : meshes)
            for (int sn = 1; sn <= CountSurfaces(mesh); ++sn) {
                SurfacePtr surf = GetSurface(mesh, sn);
                for (int t = 0; t < CountTriangles(surf); ++t) {
                    Triangle tri;
                    for (int c = 0; c < 3; ++c) {
                        const int v = TriangleVertex(surf, t, c);
                        tri[c] = world(VertexX(surf, v), VertexY(surf, v), VertexZ(surf, v), mesh);
                    }
                    soup.push_back(tri);
                }
            }
        for (const Solid& solid : solids) {
            if (GetEntityType(solid.ent) != crate_type) continue;
            const auto corner = [&](int c) {
                return world(c & 1 ? solid.b[0] : solid.a[0], c & 2 ? solid.b[1] : solid.a[1],
                             c & 4 ? solid.b[2] : solid.a[2], solid.ent);
            };
            // The six faces as corner numbers, each counter-clockwise seen from outside.
            constexpr int faces[6][4] = {{2, 3, 1, 0}, {3, 7, 5, 1}, {7, 6, 4, 5},
                                         {6, 2, 0, 4}, {6, 7, 3, 2}, {0, 1, 5, 4}};
            for (const auto& f : faces) {
                soup.push_back({corner(f[0]), corner(f[1]), corner(f[2])});
                soup.push_back({corner(f[0]), corner(f[2]), corner(f[3])});
            }
        }
        return soup;
    }

    // Movers that left the world, each as one line; empty when all is well.
    std::vector<std::string> Violations() const {
        std::vector<std::string> found;
        for (std::size_t i = 0; i < crowd.size(); ++i) {
            const std::string what = Check(crowd[i]);
            if (!what.empty())
                found.push_back("update " + std::to_string(frame) + " mover " + std::to_string(i) +
                                ": " + what);
        }
        return found;
    }

  private:
    enum class Moving { lift, platform, bar };
    struct Part {
        MeshPtr mesh;
        Moving kind;
        float speed, phase;
        float x, y, z;
    };
    struct Walker {
        EntityPtr ent;
        float rx, ry;
        float vx = 0, vz = 0;
        int jump = 0;           // updates of rising left
        Point stood{}, asked{}; // before the last update: where it stood, where it was moved to
    };

    Settings s;
    std::mt19937 random;
    std::array<float, 4> hill{};
    // Static solids (stair blocks, ramps and crates): each entity, its box in its
    // own space, and the map from the world into that space (they never move, so
    // the checks after every update need not ask the engine each time).
    struct Solid {
        EntityPtr ent;
        std::array<float, 3> a, b;
        Point origin{}, axes[3]{}; // local = origin + x * axes[0] + y * axes[1] + z * axes[2]

        Solid(EntityPtr e, std::array<float, 3> lo, std::array<float, 3> hi)
            : ent(std::move(e)), a(lo), b(hi) {
            origin = Local(0, 0, 0);
            for (int k = 0; k < 3; ++k) {
                const Point unit = Local(k == 0, k == 1, k == 2);
                for (int c = 0; c < 3; ++c)
                    axes[k][c] = unit[c] - origin[c];
            }
        }
        Point Local(float x, float y, float z) const {
            TFormPoint(x, y, z, nullptr, ent);
            return {TFormedX(), TFormedY(), TFormedZ()};
        }
        bool Contains(float x, float y, float z) const {
            for (int c = 0; c < 3; ++c) {
                const float local = origin[c] + x * axes[0][c] + y * axes[1][c] + z * axes[2][c];
                if (!(local > a[c] && local < b[c])) return false;
            }
            return true;
        }
    };
    std::vector<Solid> solids;
    std::vector<MeshPtr> meshes; // what of the level does not move and is a mesh
    std::vector<Part> parts;
    std::vector<Walker> crowd;
    int frame = 0;

    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); }

    float HillAt(float x, float z) const {
        return 1.5f * std::sin(x * hill[0] + hill[1]) * std::cos(z * hill[2] + hill[3]);
    }
    float CellSize() const { return 2 * s.half / s.cells; }

    // The floor's height under (x, z): the triangle of the cell there, as built.
    float FloorAt(float x, float z) const {
        const float size = CellSize();
        const float fx = (x + s.half) / size, fz = (z + s.half) / size;
        const int i = std::clamp(static_cast<int>(std::floor(fx)), 0, s.cells - 1);
        const int k = std::clamp(static_cast<int>(std::floor(fz)), 0, s.cells - 1);
        const float u = fx - i, v = fz - k;
        const auto h = [&](int a, int b) { return HillAt(a * size - s.half, b * size - s.half); };
        // The cell is cut along its diagonal from (i, k) to (i + 1, k + 1).
        if (v >= u)
            return h(i, k) + (h(i + 1, k + 1) - h(i, k + 1)) * u + (h(i, k + 1) - h(i, k)) * v;
        return h(i, k) + (h(i + 1, k) - h(i, k)) * u + (h(i + 1, k + 1) - h(i + 1, k)) * v;
    }

    void BuildFloorAndWalls() {
        MeshPtr floor = CreateMesh();
        const float size = CellSize();
        SurfacePtr surf;
        const int rows = std::max(1, 30000 / (4 * s.cells)); // per surface: 16-bit vertex numbers
        for (int i = 0; i < s.cells; ++i) {
            if (i % rows == 0) surf = CreateSurface(floor);
            for (int k = 0; k < s.cells; ++k) {
                const auto corner = [&](int a, int b) {
                    const float x = a * size - s.half, z = b * size - s.half;
                    return AddVertex(surf, x, HillAt(x, z), z);
                };
                const int a = corner(i, k), b = corner(i, k + 1), c = corner(i + 1, k + 1),
                          d = corner(i + 1, k);
                AddTriangle(surf, a, b, c); // facing up
                AddTriangle(surf, a, c, d);
            }
        }
        EntityType(floor, level_type);
        meshes.push_back(floor);
        // Four walls facing in, from well below the floor to well above the crowd:
        // above anywhere a mover can be thrown. A mover teleported without a reset
        // is swept across the level, and a slide off another mover on the way
        // goes on for the rest of that path, up the slope of the contact.
        MeshPtr walls = CreateMesh();
        SurfacePtr w = CreateSurface(walls);
        const float h = s.half, lo = -10, hi = 4 * h + 10;
        const auto wall = [&](float x0, float z0, float x1, float z1) {
            const int v = AddVertex(w, x0, lo, z0);
            AddVertex(w, x0, hi, z0);
            AddVertex(w, x1, hi, z1);
            AddVertex(w, x1, lo, z1);
            AddTriangle(w, v, v + 2, v + 1);
            AddTriangle(w, v, v + 3, v + 2);
        };
        wall(-h, h, -h, -h);
        wall(h, -h, h, h);
        wall(-h, -h, h, -h);
        wall(h, h, -h, h);
        EntityType(walls, level_type);
        meshes.push_back(walls);
    }

    // A spot on the floor away from the walls.
    std::array<float, 2> Spot(float margin) {
        return {Uniform(-s.half + margin, s.half - margin),
                Uniform(-s.half + margin, s.half - margin)};
    }

    void AddSolid(float x, float y, float z, float w, float h, float d, float yaw, float roll) {
        MeshPtr block = CreateCube();
        PositionEntity(block, x, y, z);
        RotateEntity(block, 0, yaw, roll);
        ScaleEntity(block, w, h, d);
        EntityType(block, level_type);
        solids.emplace_back(block, std::array<float, 3>{-1, -1, -1}, std::array<float, 3>{1, 1, 1});
        meshes.push_back(block);
    }

    void AddRamp() {
        const auto at = Spot(8);
        // A long slab tilted by its roll, its low end sunk into the floor.
        AddSolid(at[0], FloorAt(at[0], at[1]) + 0.5f, at[1], 4, 0.5f, 1.5f, Uniform(0, 360),
                 Uniform(10, 25));
    }

    void AddStairs() {
        const auto at = Spot(10);
        const float yaw = Uniform(0, 360), base = FloorAt(at[0], at[1]);
        const float c = std::cos(yaw * 3.14159265f / 180), sn = std::sin(yaw * 3.14159265f / 180);
        for (int step = 0; step < 5; ++step) {
            const float along = step * 0.8f, top = base + 0.3f * (step + 1);
            // Each step a block from below the floor to its top.
            AddSolid(at[0] + c * along, (top + base - 2) / 2, at[1] - sn * along, 0.4f,
                     (top - base + 2) / 2, 1.2f, yaw, 0);
        }
    }

    void AddCrate() {
        const auto at = Spot(3);
        EntityPtr crate = CreatePivot();
        const float w = Uniform(0.5f, 1.5f), h = Uniform(0.5f, 1.5f), d = Uniform(0.5f, 1.5f);
        PositionEntity(crate, at[0], FloorAt(at[0], at[1]) - 0.3f, at[1]);
        RotateEntity(crate, 0, Uniform(0, 360), 0);
        EntityBox(crate, -w, 0, -d, 2 * w, 2 * h, 2 * d);
        EntityType(crate, crate_type);
        solids.emplace_back(crate, std::array<float, 3>{-w, 0, -d},
                            std::array<float, 3>{w, 2 * h, d});
    }

    void AddMover(Moving kind) {
        const auto at = Spot(8);
        MeshPtr mesh = CreateCube();
        const float base = FloorAt(at[0], at[1]);
        Part part{mesh, kind, Uniform(0.02f, 0.06f), Uniform(0, 6.2831853f), at[0], base, at[1]};
        switch (kind) {
        case Moving::lift:
            ScaleEntity(mesh, 1.5f, 0.25f, 1.5f);
            part.y = base + 2.2f;
            break;
        case Moving::platform:
            ScaleEntity(mesh, 1.5f, 0.25f, 1.5f);
            part.y = base + 1.6f;
            break;
        case Moving::bar:
            ScaleEntity(mesh, 3, 0.2f, 0.2f);
            part.y = base + 1.0f;
            part.speed = Uniform(1, 4); // degrees per update
            break;
        }
        PositionEntity(mesh, part.x, part.y, part.z);
        EntityType(mesh, moving_type);
        parts.push_back(part);
    }

    void MoveLevel() {
        for (const Part& p : parts) {
            const float wave = std::sin(frame * p.speed + p.phase);
            switch (p.kind) {
            case Moving::lift: // down onto heads and up again
                PositionEntity(p.mesh, p.x, p.y + 2.0f * wave, p.z);
                break;
            case Moving::platform:
                PositionEntity(p.mesh, p.x + 5.0f * wave, p.y, p.z);
                break;
            case Moving::bar:
                TurnEntity(p.mesh, 0, p.speed, 0);
                break;
            }
        }
    }

    bool InSolid(float x, float y, float z) const { return SolidAt(x, y, z) != nullptr; }
    // The static solid (x, y, z) lies inside, or none.
    const Solid* SolidAt(float x, float y, float z) const {
        for (const Solid& solid : solids)
            if (solid.Contains(x, y, z)) return &solid;
        return nullptr;
    }

    void Spawn() {
        Walker w;
        const int shape = static_cast<int>(crowd.size() % 3);
        w.rx = shape == 0 ? 0.5f : shape == 1 ? 0.6f : 0.3f;
        w.ry = shape == 0 ? 0.5f : shape == 1 ? 0.3f : 0.9f;
        w.ent = CreatePivot();
        EntityRadius(w.ent, w.rx, w.ry);
        Place(w, true);
        EntityType(w.ent, mover_type);
        crowd.push_back(w);
    }

    // Somewhere above the floor and outside the solids; the next sweep starts
    // there when reset, else it runs from where the mover stood.
    void Place(Walker& w, bool reset) {
        for (int attempt = 0; attempt < 50; ++attempt) {
            const auto at = Spot(1);
            const float y = FloorAt(at[0], at[1]) + w.ry + Uniform(0.1f, 3);
            if (InSolid(at[0], y, at[1])) continue;
            PositionEntity(w.ent, at[0], y, at[1]);
            break;
        }
        if (reset) ResetEntity(w.ent);
    }

    void Churn() {
        if (crowd.size() > 1 && Uniform(0, 1) < s.churn) { // freed
            const std::size_t i = random() % crowd.size();
            FreeEntity(crowd[i].ent);
            crowd.erase(crowd.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (!crowd.empty() && Uniform(0, 1) < s.churn) { // copied, on top of its source
            Walker copy = crowd[random() % crowd.size()];
            copy.ent = CopyEntity(copy.ent);
            crowd.push_back(copy);
        }
        if (!crowd.empty() && Uniform(0, 1) < s.churn) { // teleported, reset or not
            Place(crowd[random() % crowd.size()], Uniform(0, 1) < 0.5f);
        }
        if (!crowd.empty() && Uniform(0, 1) < s.churn) { // placed inside another
            // Its feet where the other's are: a tall mover put at a flat one's
            // centre would be placed into the floor, not just into the other.
            const Walker& other = crowd[random() % crowd.size()];
            Walker& w = crowd[random() % crowd.size()];
            PositionEntity(w.ent, EntityX(other.ent, 1) + Uniform(-0.2f, 0.2f),
                           EntityY(other.ent, 1) - other.ry + w.ry,
                           EntityZ(other.ent, 1) + Uniform(-0.2f, 0.2f));
            ResetEntity(w.ent);
        }
    }

    void Walk(Walker& w) {
        if (Uniform(0, 1) < 0.05f) { // a new way to walk
            const float a = Uniform(0, 6.2831853f), speed = Uniform(0, 0.15f);
            w.vx = speed * std::cos(a), w.vz = speed * std::sin(a);
        }
        if (w.jump == 0 && Uniform(0, 1) < 0.01f) w.jump = 4;
        const float up = w.jump > 0 ? 0.35f : -gravity;
        if (w.jump > 0) --w.jump;
        TranslateEntity(w.ent, w.vx, up, w.vz);
    }

    static Point Where(const EntityPtr& ent) {
        return {EntityX(ent, 1), EntityY(ent, 1), EntityZ(ent, 1)};
    }

    std::string Check(const Walker& w) const {
        std::string what = Fault(w);
        if (what.empty()) return what;
        char text[160];
        std::snprintf(text, sizeof text,
                      "; stood at (%.3f, %.3f, %.3f), moved to (%.3f, %.3f, %.3f)", w.stood[0],
                      w.stood[1], w.stood[2], w.asked[0], w.asked[1], w.asked[2]);
        what += text;
        for (int i = 1; i <= CountCollisions(w.ent); ++i) {
            std::snprintf(text, sizeof text, "; met type %d normal (%.2f, %.2f, %.2f)",
                          GetEntityType(CollisionEntity(w.ent, i)), CollisionNX(w.ent, i),
                          CollisionNY(w.ent, i), CollisionNZ(w.ent, i));
            what += text;
        }
        return what;
    }

    std::string Fault(const Walker& w) const {
        const float x = EntityX(w.ent, 1), y = EntityY(w.ent, 1), z = EntityZ(w.ent, 1);
        char text[160];
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return "not finite";
        if (std::abs(x) > s.half - 0.5f * w.rx || std::abs(z) > s.half - 0.5f * w.rx) {
            std::snprintf(text, sizeof text, "outside the walls at (%.3f, %.3f, %.3f)", x, y, z);
            return text;
        }
        // Resting on any floor, the centre stands at least radius_y above it.
        const float floor = FloorAt(x, z);
        if (y < floor + 0.5f * w.ry) {
            std::snprintf(text, sizeof text, "below the floor: y %.3f, floor %.3f, radii %.1f %.1f",
                          y, floor, w.rx, w.ry);
            return text;
        }
        if (const Solid* solid = SolidAt(x, y, z)) {
            std::snprintf(text, sizeof text, "inside a %s at (%.3f, %.3f, %.3f)",
                          GetEntityType(solid->ent) == crate_type ? "crate" : "block", x, y, z);
            return text;
        }
        return {};
    }
};

} // namespace crowd
