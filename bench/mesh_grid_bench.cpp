// Frame time of 5,000 small meshes beside Irrlicht 1.8: the render-list scene
// (a grid of small lit cubes, every fifth transparent, a few with an order)
// drawn by Vantor's RenderWorld and by Irrlicht's scene manager (a cube scene node
// per cube), at 800 x 600. What it measures is culling, ordering and state changes
// per mesh. Each engine runs in a child process of its own, twice, alternating;
// the ratio says how many times faster Vantor is.
// Run it in a display: scripts/with-display build/bin/vantor_bench_mesh_grid
#include <cstdio>
#include <string>

#include "bench_timing.h"
#include "cube_grid.h"
#include "irrlicht_cube_grid.h"
#include "vantor.h"
#include "vantor_cube_grid.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kRounds = 2, kWarmUp = 10, kFrames = 300;

void RunVantor() {
    Graphics3D(kWidth, kHeight, 0, 2);
    CameraPtr cam = CreateCamera();
    CameraRange(cam, 1, 500);
    const auto meshes = BuildCubeGrid();
    bench::PrintFrameTimes(bench::FrameTimes(kWarmUp, kFrames, [](int) {
        RenderWorld();
        Flip(0);
    }));
}

void RunIrrlicht() {
    IrrlichtCubeGrid grid(scenes::CubeGrid(), kWidth, kHeight);
    bench::PrintFrameTimes(bench::FrameTimes(kWarmUp, kFrames, [&](int) { grid.Frame(); }));
}

} // namespace

int main(int argc, char** argv) {
    const std::string title = std::to_string(scenes::kGridColumns * scenes::kGridRows) +
                              " small meshes, 800 x 600, " + std::to_string(kFrames) +
                              " frames a run";
    return bench::SideBySideMain(argc, argv, title, kRounds, RunVantor, RunIrrlicht);
}
