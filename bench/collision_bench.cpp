// Collision and picking speed beside Irrlicht 1.8 in the same run, on a terrain
// of 50,000 triangles: swept-sphere moves per second (each a full slide, Vantor
// through UpdateCollisions, Irrlicht through getCollisionResultPosition with its
// octree selector), ray picks per second (LinePick against getCollisionPoint) and
// the time to build the tree (Irrlicht: its octree selector). Each ratio says how
// many times faster Vantor is. No display needed: build/bin/vantor_bench_collision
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
    std::printf("%-30s Vantor %12.1f  Irrlicht %12.1f %-8s ratio %.2f\n", what, ours, theirs, unit,
                is_rate ? ours / theirs : theirs / ours);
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
    return 0;
}
