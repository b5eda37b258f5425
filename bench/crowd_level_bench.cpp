// A crowd on a level as a game builds one (tests/soak/crowd_level.h: a walled,
// hilly floor of 32,768 triangles, ramps, stairs, crates met as boxes, lifts,
// sideways platforms, spinning bars; round, flat and tall movers that walk,
// fall, jump and meet while some are freed, copied and teleported).
//
//   vantor_bench_crowd_level [N...]   CPU milliseconds per world update for N movers
//                                     (1,000, 2,000 and 4,000 by default), beside Irrlicht's
//                                     collision response (getCollisionResultPosition,
//                                     what its response animator runs each frame)
//                                     for the same movers on the same level
//   vantor_bench_crowd_level --soak N [seed...]
//                                     N updates of 1,000 movers per seed (1 2 3 by
//                                     default), checking after every update that
//                                     no mover left the world; exits 1 when one did
//
// No display needed: build/bin/vantor_bench_crowd_level
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "crowd_level.h"
#include "irrlicht_peer.h"

namespace {

using bench::Clock;
using bench::MillisSince;

constexpr int kUpdates = 200;
constexpr int kWarmUp = 20;

crowd::Settings LevelFor(unsigned seed, int movers) {
    // The level grows with the crowd, so that each mover has the same room.
    const float half = 40.0f * std::sqrt(movers / 1000.0f);
    return {.seed = seed, .movers = movers, .cells = 128, .half = half, .churn = 0.02f};
}

// CPU milliseconds per world update, the moving of the level and crowd left out.
// CPU time of this thread, which other programs sharing the machine lengthen far
// less than wall time, for both engines alike.
double VantorUpdate(int movers) {
    ClearWorld(1, 0, 0);
    crowd::Level level(LevelFor(1, movers));
    for (int u = 0; u < kWarmUp; ++u)
        level.Step();
    double total = 0;
    for (int u = 0; u < kUpdates; ++u) {
        level.Move();
        total += bench::ThreadMillisEach(1, [](int) { UpdateWorld(1); });
    }
    return total / kUpdates;
}

// Irrlicht moves the same number of movers over the same level's standing part
// (it has no collisions between movers, nor moving destinations), each update a
// walk step and gravity, as its collision response animator does per frame.
double IrrlichtUpdate(int movers) {
    ClearWorld(1, 0, 0);
    crowd::Level level(LevelFor(1, movers));
    IrrlichtPeer irrlicht(level.StaticTriangles(), true);
    const float half = LevelFor(1, movers).half;
    std::mt19937 random(9);
    std::uniform_real_distribution<float> across(-half + 1, half - 1), step(-0.1f, 0.1f);
    std::vector<IrrlichtPeer::Point> at(static_cast<std::size_t>(movers));
    std::vector<IrrlichtPeer::Point> radii(at.size());
    for (std::size_t m = 0; m < at.size(); ++m) {
        at[m] = {across(random), 3.0f, across(random)};
        radii[m] = m % 3 == 0   ? IrrlichtPeer::Point{0.5f, 0.5f, 0.5f}
                   : m % 3 == 1 ? IrrlichtPeer::Point{0.6f, 0.3f, 0.6f}
                                : IrrlichtPeer::Point{0.3f, 0.9f, 0.3f};
    }
    const auto run = [&](int updates) {
        for (int u = 0; u < updates; ++u)
            for (std::size_t m = 0; m < at.size(); ++m)
                at[m] = irrlicht.Move(at[m], radii[m], {step(random), 0, step(random)},
                                      {0, -crowd::gravity, 0});
    };
    run(kWarmUp);
    return bench::ThreadMillisEach(kUpdates, [&](int) { run(1); });
}

void Speed(const std::vector<int>& crowds) {
    std::printf("Crowd on a level of %d floor triangles, %d updates each (CPU ms per update)\n",
                2 * 128 * 128, kUpdates);
    for (int movers : crowds) {
        const double ours = VantorUpdate(movers);
        const double theirs = IrrlichtUpdate(movers);
        char what[64];
        std::snprintf(what, sizeof what, "%d movers", movers);
        std::printf("%-30s Vantor %12.3f  Irrlicht %12.3f %-8s ratio %.2f\n", what, ours, theirs,
                    "ms/update", theirs / ours);
        std::fflush(stdout);
    }
}

int Soak(long updates, const std::vector<unsigned>& seeds) {
    int failed = 0;
    for (unsigned seed : seeds) {
        ClearWorld(1, 0, 0);
        crowd::Level level(LevelFor(seed, 1000));
        const auto start = Clock::now();
        long u = 0;
        std::size_t broken = 0;
        for (; u < updates && broken == 0; ++u) {
            level.Step();
            const auto violations = level.Violations();
            broken = violations.size();
            for (std::size_t v = 0; v < violations.size() && v < 5; ++v)
                std::printf("seed %u: %s\n", seed, violations[v].c_str());
            if ((u + 1) % 5000 == 0)
                std::printf("seed %u: %ld updates, %zu movers, %.2f ms per update\n", seed, u + 1,
                            level.Movers(), MillisSince(start) / static_cast<double>(u + 1));
            std::fflush(stdout);
        }
        std::printf("seed %u: %s after %ld updates (%zu movers at the end), %.1f s\n", seed,
                    broken ? "VIOLATION" : "no violation", u, level.Movers(),
                    MillisSince(start) / 1000.0);
        std::fflush(stdout);
        failed += broken ? 1 : 0;
    }
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--soak") {
        std::vector<unsigned> seeds;
        for (int a = 3; a < argc; ++a)
            seeds.push_back(static_cast<unsigned>(std::strtoul(argv[a], nullptr, 10)));
        if (seeds.empty()) seeds = {1, 2, 3};
        return Soak(std::strtol(argv[2], nullptr, 10), seeds);
    }
    std::vector<int> crowds;
    for (int a = 1; a < argc; ++a)
        crowds.push_back(std::atoi(argv[a]));
    if (crowds.empty()) crowds = {1000, 2000, 4000};
    Speed(crowds);
    return 0;
}
