// The scene the render-list benchmarks draw, in Vantor and in a peer engine: a
// grid of 5,000 small cubes (half-size 0.4) filling the view of a camera at the
// origin looking along +z, 80 to 120 units away; mostly opaque, every fifth half
// transparent, a few opaque ones with an order (drawn first or last, without the
// depth test), which only Vantor has. Plain C++17, for the peers too.
#pragma once
#include <vector>

namespace scenes {

struct GridCube {
    float x, y, z;
    int red, green, blue; // 0..255
    float alpha;          // 1 or 0.5
    int order;            // Vantor's EntityOrder: > 0 first, < 0 last, 0 sorted
};

constexpr int kGridColumns = 100, kGridRows = 50;
constexpr float kGridHalfSize = 0.4f;

inline std::vector<GridCube> CubeGrid() {
    std::vector<GridCube> cubes;
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            GridCube cube{(c - kGridColumns / 2) * 1.2f,
                          (r - kGridRows / 2) * 1.2f,
                          80.0f + (c * 7 + r * 3) % 40,
                          55 + c * 2,
                          55 + r * 4,
                          200,
                          1.0f,
                          0};
            const int n = r * kGridColumns + c;
            if (n % 5 == 0)
                cube.alpha = 0.5f;
            else if (n % 97 == 0)
                cube.order = 1 + n % 3;
            else if (n % 89 == 0)
                cube.order = -1 - n % 3;
            cubes.push_back(cube);
        }
    }
    return cubes;
}

} // namespace scenes
