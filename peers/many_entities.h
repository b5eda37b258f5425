// The scene the many-entity benchmark draws, in Vantor and in a peer engine: count
// small cubes scattered through a block in front of a camera at the origin looking
// along +z (x and y within 50 units, z from 60 to 160), every one in view. Half of
// them turn every frame; most share one mesh, every eighth has a mesh of its own;
// every tenth is half transparent and a few are painted with one of four brushes.
// Plain C++17, for the peers too.
#pragma once
#include <cstdint>
#include <vector>

namespace scenes {

struct SceneCube {
    float x, y, z;
    int red, green, blue; // 0..255
    bool moving;          // turned every frame
    bool own_mesh;        // a mesh of its own rather than a copy of the shared one
    bool transparent;     // alpha 0.5
    int brush;            // 0: none, else one of kSceneBrushes
};

constexpr float kSceneCubeHalfSize = 0.5f;
constexpr int kSceneBrushes = 4;
constexpr float kTurnPitch = 0.5f, kTurnYaw = 1.0f; // degrees a frame

inline std::vector<SceneCube> ManyCubes(int count) {
    std::vector<SceneCube> cubes;
    std::uint32_t seed = 12345;
    auto next = [&seed](float low, float high) { // a fixed linear congruential sequence
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < count; ++i) {
        SceneCube cube{};
        cube.x = next(-50, 50);
        cube.y = next(-50, 50);
        cube.z = next(60, 160);
        cube.red = 55 + i % 200;
        cube.green = 55 + (i / 7) % 200;
        cube.blue = 200;
        cube.moving = i % 2 == 0;
        cube.own_mesh = i % 8 == 1;
        cube.transparent = i % 10 == 3;
        cube.brush = i % 50 == 7 ? 1 + (i / 50) % kSceneBrushes : 0;
        cubes.push_back(cube);
    }
    return cubes;
}

} // namespace scenes
