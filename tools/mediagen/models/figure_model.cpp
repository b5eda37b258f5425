// figure.b3d: a box-built figure, 2 units tall with its feet at y = 0, facing
// -z, skinned to nine bones (pelvis, spine, head, two upper and two lower arms,
// two legs). Three sequences: idle (frames 0-20), walk (21-61), wave (62-92).
#include <cmath>

#include "models.h"

namespace {

using Vec = std::array<float, 3>;
using Quat = std::array<float, 4>;

constexpr int cloth = 0, skin = 1; // brushes

Quat Turn(Vec axis, float degrees) {
    const float half = degrees * 3.14159265f / 360.0f;
    const float s = std::sin(half);
    return {std::cos(half), axis[0] * s, axis[1] * s, axis[2] * s};
}

const Vec x_axis{1, 0, 0}, z_axis{0, 0, 1};

// A box spanning lo..hi, each face its own four vertices, every vertex carried by
// the bone that bone_of picks for its position.
class FigureBuilder {
  public:
    explicit FigureBuilder(ModelB3D& model) : model_(model) {}

    template <class BoneOf> void Box(Vec lo, Vec hi, int brush, BoneOf bone_of) {
        const Vec centre{(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
        const Vec half{(hi[0] - lo[0]) / 2, (hi[1] - lo[1]) / 2, (hi[2] - lo[2]) / 2};
        // Per face: outward normal, then right and up as seen from outside.
        const std::array<std::array<Vec, 3>, 6> faces = {{
            {Vec{0, 0, -1}, Vec{1, 0, 0}, Vec{0, 1, 0}},
            {Vec{0, 0, 1}, Vec{-1, 0, 0}, Vec{0, 1, 0}},
            {Vec{1, 0, 0}, Vec{0, 0, 1}, Vec{0, 1, 0}},
            {Vec{-1, 0, 0}, Vec{0, 0, -1}, Vec{0, 1, 0}},
            {Vec{0, 1, 0}, Vec{1, 0, 0}, Vec{0, 0, 1}},
            {Vec{0, -1, 0}, Vec{-1, 0, 0}, Vec{0, 0, 1}},
        }};
        for (const auto& [n, right, up] : faces) {
            const int first = static_cast<int>(model_.vertices.size());
            for (auto [r, u] :
                 {std::pair{-1, 1}, std::pair{1, 1}, std::pair{1, -1}, std::pair{-1, -1}}) {
                VertexB3D v;
                for (int k = 0; k < 3; ++k)
                    v.position[k] = centre[k] + half[k] * (n[k] + r * right[k] + u * up[k]);
                v.normal = n;
                v.uv = {(r + 1) / 2.0f, (1 - u) / 2.0f};
                model_.vertices.push_back(v);
                bone_of(v.position)
                    ->weights.push_back({static_cast<int>(model_.vertices.size()) - 1, 1.0f});
            }
            auto& list = model_.triangles[static_cast<std::size_t>(brush)];
            list.corners.push_back({first, first + 1, first + 2});
            list.corners.push_back({first, first + 2, first + 3});
        }
    }

  private:
    ModelB3D& model_;
};

NodeB3D Bone(const std::string& name, Vec position) {
    NodeB3D bone;
    bone.name = name;
    bone.position = position;
    return bone;
}

// Keys turning a bone about axis through the given angles at the given frames.
void Swing(NodeB3D& bone, Vec axis, std::initializer_list<std::pair<int, float>> angles) {
    for (auto [frame, degrees] : angles)
        bone.keys.push_back({frame, bone.position, Turn(axis, degrees)});
}

} // namespace

ModelB3D BuildFigure() {
    ModelB3D model;
    model.name = "figure";
    model.textures = {{"cubo.bmp"}, {"bola.bmp"}};
    model.brushes = {{"cloth", {0.45f, 0.6f, 1, 1}, 0.2f, 0}, {"skin", {1, 0.8f, 0.65f, 1}, 0, 1}};
    model.triangles = {{cloth, {}}, {skin, {}}};
    model.frames = 92;

    NodeB3D pelvis = Bone("pelvis", {0, 1, 0});
    NodeB3D spine = Bone("spine", {0, 0.3f, 0});
    NodeB3D head = Bone("head", {0, 0.4f, 0});
    NodeB3D arm_l = Bone("arm_l", {0.35f, 0.3f, 0}), arm_r = Bone("arm_r", {-0.35f, 0.3f, 0});
    NodeB3D fore_l = Bone("forearm_l", {0, -0.3f, 0}), fore_r = Bone("forearm_r", {0, -0.3f, 0});
    NodeB3D leg_l = Bone("leg_l", {0.13f, 0, 0}), leg_r = Bone("leg_r", {-0.13f, 0, 0});

    // Cloth first, then skin, so that each brush's triangles use one run of vertices.
    FigureBuilder figure(model);
    for (NodeB3D* leg : {&leg_l, &leg_r}) {
        const float x = leg->position[0];
        figure.Box({x - 0.1f, 0, -0.1f}, {x + 0.1f, 1, 0.1f}, cloth, [&](Vec) { return leg; });
    }
    // The torso's lower half goes with the pelvis, the upper with the spine.
    figure.Box({-0.25f, 1.05f, -0.15f}, {0.25f, 1.65f, 0.15f}, cloth,
               [&](Vec p) { return p[1] < 1.3f ? &pelvis : &spine; });
    for (NodeB3D* arm : {&arm_l, &arm_r}) {
        const float x = arm->position[0];
        figure.Box({x - 0.08f, 1.3f, -0.08f}, {x + 0.08f, 1.6f, 0.08f}, cloth,
                   [&](Vec) { return arm; });
    }
    figure.Box({-0.15f, 1.7f, -0.15f}, {0.15f, 2, 0.15f}, skin, [&](Vec) { return &head; });
    for (auto [arm, fore] : {std::pair{&arm_l, &fore_l}, std::pair{&arm_r, &fore_r}}) {
        const float x = arm->position[0];
        figure.Box({x - 0.07f, 1.0f, -0.07f}, {x + 0.07f, 1.3f, 0.07f}, skin,
                   [&](Vec) { return fore; });
    }

    // Idle: breathing. Walk: legs and arms swing in turn, the pelvis bobs. Wave:
    // the right arm up, its forearm waving.
    Swing(spine, x_axis, {{0, 0}, {10, 4}, {20, 0}});
    Swing(leg_l, x_axis, {{21, 30}, {31, 0}, {41, -30}, {51, 0}, {61, 30}});
    Swing(leg_r, x_axis, {{21, -30}, {31, 0}, {41, 30}, {51, 0}, {61, -30}});
    Swing(arm_l, x_axis, {{21, -20}, {41, 20}, {61, -20}});
    Swing(arm_r, x_axis, {{21, 20}, {41, -20}, {61, 20}});
    for (auto [frame, rise] :
         {std::pair{21, 0.0f}, {31, 0.05f}, {41, 0.0f}, {51, 0.05f}, {61, 0.0f}})
        pelvis.keys.push_back({frame, {0, 1 + rise, 0}, {1, 0, 0, 0}});
    Swing(arm_r, z_axis, {{62, 150}, {92, 150}});
    Swing(fore_r, z_axis, {{62, 0}, {70, 35}, {78, -35}, {86, 35}, {92, 0}});

    arm_l.children = {fore_l};
    arm_r.children = {fore_r};
    spine.children = {head, arm_l, arm_r};
    pelvis.children = {spine, leg_l, leg_r};
    model.bones = {pelvis};
    return model;
}
