// Collision and picking speed beside Irrlicht 1.8 in the same run, on a terrain
// of 50,000 triangles: swept-sphere moves per second (each a full slide, Vantor
// through UpdateCollisions, Irrlicht through getCollisionResultPosition with its
// octree selector), ray picks per second (LinePick against getCollisionPoint) and
// the time to build the tree (Irrlicht: its octree selector). Then crowds: 1,000
// movers among 1,000 crates (Irrlicht: the crates' triangles under its octree
// selector, one slide per mover) and 1,000 movers that meet each other by a
// sphere rule (Irrlicht has no collisions between movers), each per update, with
// Vantor's broad phase on and off. Each ratio says how many times faster Vantor
// is. No display needed: build/bin/vantor_bench_collision
#include <cstdio>
#include <random>
#include <vector>

#include "bench_timing.h"
#include "collision/col_tree.h"
#include "collision/collision_pair.h"
#include "irrlicht_peer.h"
#include "scenes.h"
#include "vantor.h"

namespace {

using bench::Clock;
using bench::MillisSince;
using scenes::Point;

constexpr int kMoves = 20000, kPicks = 50000, kBuilds = 5;
constexpr int kCrowd = 1000, kCrates = 1000, kUpdates = 30;
constexpr float kCrowdHalf = 50.0f; // the crowd's square, -half..half in x and z

struct Move {
    Point from, by;
};

// Spheres dropped from above the terrain at a slant, so that each lands and slides.
std::vector<Move> Moves(float half) {
    std::mt19937 random(1);
    std::uniform_real_distribution<float> across(-half, half), slant(-3.0f, 3.0f);
    std::vector<Move> moves(kMoves);
    for (Move& m : moves)
        m = {{across(random), 5.0f, across(random)}, {slant(random), -10.0f, slant(random)}};
    return moves;
}

std::vector<Move> Rays(float half) {
    std::mt19937 random(2);
    std::uniform_real_distribution<float> across(-half, half);
    std::vector<Move> rays(kPicks);
    for (Move& r : rays) {
        const Point from{across(random), 20.0f, across(random)};
        r = {from, {across(random) - from[0], -40.0f, across(random) - from[2]}};
    }
    return rays;
}

// ratio: how many times faster Vantor is (rates compare directly, times inversely).
void Report(const char* what, double ours, double theirs, const char* unit, bool is_rate) {
    std::printf("%-30s Vantor %12.3f  Irrlicht %12.3f %-8s ratio %.2f\n", what, ours, theirs, unit,
                is_rate ? ours / theirs : theirs / ours);
}

// A random point of the crowd's square at height y.
Point Somewhere(std::mt19937& random, float y) {
    std::uniform_real_distribution<float> across(-kCrowdHalf, kCrowdHalf);
    return {across(random), y, across(random)};
}

// Each update every mover takes a random step of 0.1 in x and z.
std::vector<Point> Steps(int seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> step(-0.1f, 0.1f);
    std::vector<Point> steps(static_cast<std::size_t>(kCrowd) * kUpdates);
    for (Point& s : steps)
        s = {step(random), 0.0f, step(random)};
    return steps;
}

// Milliseconds per update of kCrowd movers of radius 0.5 walking by steps.
double CrowdUpdate(const std::vector<EntityPtr>& movers, const std::vector<Point>& steps) {
    for (const EntityPtr& m : movers)
        ResetEntity(m);
    const auto start = Clock::now();
    for (int u = 0; u < kUpdates; ++u) {
        for (int m = 0; m < kCrowd; ++m) {
            const Point& s = steps[static_cast<std::size_t>(u) * kCrowd + m];
            TranslateEntity(movers[m], s[0], s[1], s[2]);
        }
        TCollisionPair::UpdateCollisions();
    }
    return MillisSince(start) / kUpdates;
}

std::vector<EntityPtr> Crowd(int seed, int type) {
    std::mt19937 random(seed);
    std::vector<EntityPtr> movers;
    for (int m = 0; m < kCrowd; ++m) {
        EntityPtr mover = CreatePivot();
        const Point at = Somewhere(random, 0.5f);
        PositionEntity(mover, at[0], at[1], at[2]);
        EntityRadius(mover, 0.5f);
        EntityType(mover, type);
        movers.push_back(mover);
    }
    return movers;
}

// The same update with the broad phase and without it.
struct WithAndWithout {
    double with_grid, without_grid;
};

WithAndWithout BothWays(const std::vector<EntityPtr>& movers, const std::vector<Point>& steps) {
    const std::size_t usual = TCollisionPair::grid_min_destinations;
    WithAndWithout times{};
    times.with_grid = CrowdUpdate(movers, steps);
    TCollisionPair::grid_min_destinations = static_cast<std::size_t>(-1);
    times.without_grid = CrowdUpdate(movers, steps);
    TCollisionPair::grid_min_destinations = usual;
    return times;
}

void CrowdAmongCrates() {
    ClearWorld(1, 0, 0);
    std::mt19937 random(3);
    scenes::Soup crate_soup;
    for (int c = 0; c < kCrates; ++c) {
        const Point at = Somewhere(random, 0.5f);
        MeshPtr crate = CreateCube();
        ScaleMesh(crate, 0.5f, 0.5f, 0.5f);
        PositionEntity(crate, at[0], at[1], at[2]);
        EntityType(crate, 2);
        const auto corner = [&](float x, float y, float z) {
            return Point{at[0] + x * 0.5f, at[1] + y * 0.5f, at[2] + z * 0.5f};
        };
        // The cube's six faces, facing out, for Irrlicht.
        scenes::AddQuad(crate_soup, corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1),
                        corner(1, 1, -1));
        scenes::AddQuad(crate_soup, corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1),
                        corner(-1, -1, 1));
        scenes::AddQuad(crate_soup, corner(-1, -1, -1), corner(-1, -1, 1), corner(-1, 1, 1),
                        corner(-1, 1, -1));
        scenes::AddQuad(crate_soup, corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1),
                        corner(1, -1, 1));
        scenes::AddQuad(crate_soup, corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1),
                        corner(1, -1, -1));
        scenes::AddQuad(crate_soup, corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1),
                        corner(-1, 1, 1));
    }
    Collisions(1, 2, COLLIDE_POLYGONS, RESPONSE_SLIDE);
    const std::vector<EntityPtr> movers = Crowd(4, 1);
    const std::vector<Point> steps = Steps(5);
    const WithAndWithout ours = BothWays(movers, steps);

    IrrlichtPeer irrlicht(crate_soup, true);
    std::mt19937 again(4);
    std::vector<Point> at(kCrowd);
    for (Point& p : at)
        p = Somewhere(again, 0.5f);
    const auto start = Clock::now();
    for (int u = 0; u < kUpdates; ++u)
        for (int m = 0; m < kCrowd; ++m)
            at[m] = irrlicht.Move(at[m], {0.5f, 0.5f, 0.5f},
                                  steps[static_cast<std::size_t>(u) * kCrowd + m]);
    const double theirs = MillisSince(start) / kUpdates;
    Report("1000 movers, 1000 crates", ours.with_grid, theirs, "ms/update", false);
    Report("same without the grid", ours.without_grid, theirs, "ms/update", false);
    ClearCollisions();
}

void CrowdThatMeets() {
    ClearWorld(1, 0, 0);
    Collisions(1, 1, COLLIDE_SPHERE, RESPONSE_SLIDE);
    const std::vector<EntityPtr> movers = Crowd(6, 1);
    const WithAndWithout ours = BothWays(movers, Steps(7));
    // Irrlicht has no collisions between movers: no figure beside ours.
    std::printf("%-30s Vantor %12.3f  Irrlicht %12s %-8s ratio -\n", "1000 movers meeting",
                ours.with_grid, "-", "ms/update");
    std::printf("%-30s Vantor %12.3f  Irrlicht %12s %-8s ratio -\n", "same without the grid",
                ours.without_grid, "-", "ms/update");
    ClearCollisions();
}

} // namespace

int main() {
    const scenes::Soup soup = scenes::Terrain(158); // 49,928 triangles
    const float half = 70.0f;
    MeshPtr terrain = scenes::MeshOf(soup);
    IrrlichtPeer irrlicht(soup, true);

    auto start = Clock::now();
    for (int b = 0; b < kBuilds; ++b) {
        terrain->col_tree->reset_col_tree = 1;
        terrain->col_tree->TreeCheck(*terrain);
    }
    const double our_build = MillisSince(start) / kBuilds;

    EntityType(terrain, 2);
    EntityPickMode(terrain, PICK_POLYGONS);
    Collisions(1, 2, COLLIDE_POLYGONS, RESPONSE_SLIDE);
    EntityPtr ball = CreatePivot();
    EntityType(ball, 1);

    const std::vector<Move> moves = Moves(half);
    start = Clock::now();
    for (const Move& m : moves) {
        PositionEntity(ball, m.from[0], m.from[1], m.from[2]);
        ResetEntity(ball);
        TranslateEntity(ball, m.by[0], m.by[1], m.by[2]);
        TCollisionPair::UpdateCollisions();
    }
    const double our_moves = kMoves / (MillisSince(start) / 1000.0);
    start = Clock::now();
    for (const Move& m : moves)
        irrlicht.Move(m.from, {1, 1, 1}, m.by);
    const double their_moves = kMoves / (MillisSince(start) / 1000.0);

    const std::vector<Move> rays = Rays(half);
    int our_hits = 0, their_hits = 0;
    start = Clock::now();
    for (const Move& r : rays)
        our_hits += LinePick(r.from[0], r.from[1], r.from[2], r.by[0], r.by[1], r.by[2]) ? 1 : 0;
    const double our_picks = kPicks / (MillisSince(start) / 1000.0);
    start = Clock::now();
    for (const Move& r : rays) {
        Point hit;
        const Point to{r.from[0] + r.by[0], r.from[1] + r.by[1], r.from[2] + r.by[2]};
        their_hits += irrlicht.Pick(r.from, to, hit) ? 1 : 0;
    }
    const double their_picks = kPicks / (MillisSince(start) / 1000.0);

    std::printf("Terrain of %zu triangles; %d moves, %d rays (hits: Vantor %d, Irrlicht %d)\n",
                soup.size(), kMoves, kPicks, our_hits, their_hits);
    Report("swept-sphere moves", our_moves, their_moves, "moves/s", true);
    Report("ray picks", our_picks, their_picks, "picks/s", true);
    Report("tree build", our_build, irrlicht.selector_build_ms, "ms", false);
    CrowdAmongCrates();
    CrowdThatMeets();
    return 0;
}
