// Frame time of many entities beside Irrlicht 1.8: 1,000 to 64,000 small cubes
// (peers/many_entities.h: half of them turning every frame, most sharing one mesh,
// some with meshes of their own, some transparent, a few painted with brushes), a
// light and a camera, drawn into a 64 x 64 window so that rasterising does not hide
// the engines' own work per entity. A frame is the turns, UpdateWorld, RenderWorld
// and Flip; the time is frame-to-frame wall time, nothing waiting on the renderer
// but the buffer swap. Vantor runs on its fixed-function and its shader back end,
// each engine and back end in a child process of its own, twice, alternating.
// Run it in a display: scripts/with-display build/bin/vantor_bench_many_entities
// (--counts 1000,16000 picks the scene sizes).
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "irrlicht_many_entities.h"
#include "many_entities.h"
#include "vantor.h"

namespace {

constexpr int kSide = 64, kRounds = 2, kWarmUp = 5, kFrames = 60;

// Brush colours match the peer's (red with more green each).
std::vector<BrushPtr> SceneBrushes() {
    std::vector<BrushPtr> brushes;
    for (int b = 1; b <= scenes::kSceneBrushes; ++b)
        brushes.push_back(CreateBrush(255, static_cast<float>(60 * b), 0));
    return brushes;
}

// The cubes that turn every frame; the others stay where they were put.
std::vector<EntityPtr> BuildScene(const std::vector<scenes::SceneCube>& cubes) {
    const MeshPtr shared = CreateCube();
    HideEntity(shared); // the copies are shown
    const auto brushes = SceneBrushes();
    std::vector<EntityPtr> moving;
    for (const scenes::SceneCube& c : cubes) {
        const EntityPtr cube = c.own_mesh ? CreateCube() : CopyEntity(shared);
        PositionEntity(cube, c.x, c.y, c.z);
        ScaleEntity(cube, scenes::kSceneCubeHalfSize, scenes::kSceneCubeHalfSize,
                    scenes::kSceneCubeHalfSize);
        EntityColor(cube, static_cast<float>(c.red), static_cast<float>(c.green),
                    static_cast<float>(c.blue));
        if (c.brush != 0) PaintEntity(cube, brushes[static_cast<std::size_t>(c.brush - 1)]);
        if (c.transparent) EntityAlpha(cube, 0.5f);
        if (c.moving) moving.push_back(cube);
    }
    return moving;
}

void RunVantor(int count) {
    Graphics3D(kSide, kSide, 0, 2);
    const CameraPtr cam = CreateCamera();
    CameraRange(cam, 1, 500);
    const LightPtr light = CreateLight();
    RotateEntity(light, 45, 0, 0);
    const auto moving = BuildScene(scenes::ManyCubes(count));
    // Where a frame's time goes, on standard error: the turns, UpdateWorld,
    // RenderWorld and Flip, each a median over the timed frames.
    std::array<std::vector<double>, 4> parts;
    auto timed = [&parts](std::size_t part, const std::function<void()>& what) {
        const auto start = bench::Clock::now();
        what();
        parts[part].push_back(bench::MillisSince(start));
    };
    bench::PrintFrameTimes(bench::FrameTimes(kWarmUp, kFrames, [&](int) {
        timed(0, [&] {
            for (const EntityPtr& cube : moving)
                TurnEntity(cube, scenes::kTurnPitch, scenes::kTurnYaw, 0);
        });
        timed(1, [] { UpdateWorld(); });
        timed(2, [] { RenderWorld(); });
        timed(3, [] { Flip(0); });
    }));
    std::fprintf(stderr,
                 "%6d parts: turns %.2f  UpdateWorld %.2f  RenderWorld %.2f  Flip %.2f ms\n", count,
                 bench::Quantile(parts[0], 0.5), bench::Quantile(parts[1], 0.5),
                 bench::Quantile(parts[2], 0.5), bench::Quantile(parts[3], 0.5));
}

void RunIrrlicht(int count) {
    IrrlichtManyEntities scene(scenes::ManyCubes(count), kSide, kSide);
    bench::PrintFrameTimes(bench::FrameTimes(kWarmUp, kFrames, [&](int) { scene.Frame(); }));
}

// One engine and back end: its child runs as env program --engine engine --count N.
struct Side {
    const char* name;
    const char* env;
    const char* engine;
    std::vector<double> times;
};

void ReportCount(int count, std::array<Side, 3>& sides, const std::string& program) {
    for (Side& side : sides)
        side.times.clear();
    for (int r = 1; r <= kRounds; ++r) {
        std::printf("%6d round %d:", count, r);
        for (Side& side : sides) {
            const auto times =
                bench::FrameTimesOf(std::string(side.env) + program + " --engine " + side.engine +
                                    " --count " + std::to_string(count));
            std::printf("  %s %.2f ms", side.name, bench::Quantile(times, 0.5));
            side.times.insert(side.times.end(), times.begin(), times.end());
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    const double irrlicht = bench::Quantile(sides[2].times, 0.5);
    std::printf("%6d both:   ", count);
    for (const Side& side : sides) {
        const double median = bench::Quantile(side.times, 0.5);
        std::printf("  %s %.2f ms (%.2f us each, x%.2f)", side.name, median,
                    1000.0 * median / count, irrlicht / median);
    }
    std::printf("\n");
    std::fflush(stdout);
}

std::vector<int> CountsFrom(const std::string& list) {
    std::vector<int> counts;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        counts.push_back(std::stoi(item));
    return counts;
}

} // namespace

int main(int argc, char** argv) {
    std::string engine, counts = "1000,4000,16000,64000";
    int count = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--engine") engine = argv[i + 1];
        if (option == "--count") count = std::stoi(argv[i + 1]);
        if (option == "--counts") counts = argv[i + 1];
    }
    if (engine == "vantor") {
        RunVantor(count);
        return 0;
    }
    if (engine == "irrlicht") {
        RunIrrlicht(count);
        return 0;
    }
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::array<Side, 3> sides = {{{"fixed", "VANTOR_RENDERER=fixed ", "vantor", {}},
                                  {"shaders", "VANTOR_RENDERER=shaders ", "vantor", {}},
                                  {"Irrlicht", "", "irrlicht", {}}}};
    std::printf("Many entities, %d x %d, %d frames a run, median frame-to-frame wall time;\n"
                "x = how many times faster than Irrlicht\n",
                kSide, kSide, kFrames);
    for (int n : CountsFrom(counts))
        ReportCount(n, sides, program);
    return 0;
}
