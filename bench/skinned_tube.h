// The skinned tube the loading and posing benchmarks share, in the B3D writer's
// terms: a tube `bones` units tall around the y axis, `sides` faces round and
// `rows` rows up (2 * sides * rows triangles), skinned to a chain of bones one
// unit apart. Each ring is shared by the two bones it lies between, by distance;
// every bone sways about z, keyed every ten frames.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "writers/writer_b3d.h"

namespace bench {

inline std::array<float, 4> TurnAboutZ(float degrees) {
    const float half = degrees * 3.14159265f / 360.0f;
    return {std::cos(half), 0, 0, std::sin(half)};
}

inline ModelB3D SkinnedTube(int sides, int rows, int bone_count, int frames) {
    ModelB3D model;
    model.name = "tube";
    model.frames = frames;
    model.triangles = {{-1, {}}};
    std::vector<NodeB3D> bones(static_cast<std::size_t>(bone_count));
    for (int b = 0; b < bone_count; ++b) {
        NodeB3D& bone = bones[static_cast<std::size_t>(b)];
        bone.name = "bone" + std::to_string(b);
        bone.position = {0, b == 0 ? 0.0f : 1.0f, 0};
        for (int frame = 1; frame <= frames; frame += 10)
            bone.keys.push_back({frame, bone.position, TurnAboutZ(frame % 20 == 1 ? 12 : -12)});
    }
    for (int row = 0; row <= rows; ++row) {
        const float y = static_cast<float>(bone_count) * row / rows;
        const int below = std::min(static_cast<int>(y), bone_count - 1);
        const float upper = std::min(y - static_cast<float>(below), 1.0f);
        for (int side = 0; side < sides; ++side) {
            const float angle = 6.2831853f * side / sides;
            VertexB3D v;
            v.position = {0.3f * std::cos(angle), y, 0.3f * std::sin(angle)};
            v.normal = {std::cos(angle), 0, std::sin(angle)};
            v.uv = {static_cast<float>(side) / sides, static_cast<float>(row) / rows};
            const int index = static_cast<int>(model.vertices.size());
            model.vertices.push_back(v);
            bones[static_cast<std::size_t>(below)].weights.push_back({index, 1 - upper});
            if (upper > 0 && below + 1 < bone_count)
                bones[static_cast<std::size_t>(below + 1)].weights.push_back({index, upper});
        }
    }
    for (int row = 0; row < rows; ++row)
        for (int side = 0; side < sides; ++side) {
            const int a = row * sides + side, b = row * sides + (side + 1) % sides;
            model.triangles[0].corners.push_back({a, a + sides, b + sides});
            model.triangles[0].corners.push_back({a, b + sides, b});
        }
    for (int b = bone_count - 1; b > 0; --b)
        bones[static_cast<std::size_t>(b - 1)].children = {bones[static_cast<std::size_t>(b)]};
    model.bones = {bones[0]};
    return model;
}

} // namespace bench
