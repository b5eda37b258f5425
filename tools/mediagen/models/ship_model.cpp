// The spaceship of the intro: a rounded hull with a canopy, swept wings, two
// engine pods under them and twin tail fins, nose along +z.
//
// Its skin (nave.png) is 512 x 512. The hull takes the left 384 columns once
// around, its nose at the top of the picture and its tail at the bottom: the
// columns the scroller is painted into at run time. The scroller's letters
// stand along those columns with their tops to the right and the message moving
// up, so on the hull it reads from nose to tail, upright on the flank seen
// with the nose to the left, and flows forward. The strip on the right holds
// the paint of the other parts, one band each.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "models.h"
#include "shapes.h"

namespace {

constexpr float kSkin = 512;
constexpr float kScale = 0.82f; // keeps the turning ship inside the picture at 2.5 units

// The band of the skin between picture rows top..bottom of the right strip.
TexRect StripBand(float top, float bottom) {
    return {388 / kSkin, 1 - bottom / kSkin, 508 / kSkin, 1 - top / kSkin};
}

// Rings of a profile from front to back, crowded towards the front when
// `crowding` is above 1.
std::vector<Ring> Sampled(float front, float back, int count, float crowding,
                          float (*radius)(float)) {
    std::vector<Ring> rings;
    for (int k = 0; k <= count; ++k) {
        const float z = front + (back - front) * std::pow(static_cast<float>(k) / count, crowding);
        rings.push_back({z, radius(z)});
    }
    return rings;
}

// An ogive nose swelling to 0.3 at z = -0.2, then a gentle taper to the tail.
float HullRadius(float z) {
    if (z >= -0.2f)
        return 0.3f * std::pow(std::max(0.0f, 1 - std::pow((z + 0.2f) / 1.45f, 2.0f)), 0.7f);
    return 0.3f - 0.1f * std::pow((-0.2f - z) / 0.8f, 2.0f);
}

float PodRadius(float z) {
    if (z >= -0.25f)
        return 0.08f * std::sqrt(std::max(0.0f, 1 - std::pow((z + 0.25f) / 0.15f, 2.0f)));
    return 0.08f - 0.015f * std::pow((-0.25f - z) / 0.6f, 2.0f);
}

// A flat rim round the exhaust, then a cone sunk into the body.
std::vector<Ring> Nozzle(Ring end, float rim, float depth) {
    return {end, {end.z, rim}, {end.z + depth, 0}};
}

MeshBuilder Hull() {
    MeshBuilder mesh;
    const auto body = Sampled(1.25f, -1.0f, 48, 1.4f, HullRadius);
    // Turned half round in the picture: u runs the other way round, v from the nose down.
    AddLathe(mesh, body, 0, 0, 0.85f, 40, {0.75f, 0.98f, 0, 0.02f});
    AddLathe(mesh, Nozzle(body.back(), 0.15f, 0.1f), 0, 0, 0.85f, 40, StripBand(492, 508));
    return mesh;
}

MeshBuilder Canopy() {
    MeshBuilder mesh;
    AddEllipsoid(mesh, {0, 0.17f, 0.28f}, {0.15f, 0.16f, 0.42f}, 0, 90, 32, 10,
                 StripBand(392, 440));
    return mesh;
}

// Both sides of a part built along +x, the left one mirrored.
MeshBuilder Pair(MeshBuilder right) {
    MeshBuilder left = right;
    left.MirrorX();
    right.Append(left);
    return right;
}

MeshBuilder Wings() {
    MeshBuilder wing;
    AddFoil(wing, {0.95f, 0.25f, -0.8f, -0.55f, -0.85f, 0.09f, 0.1f}, 12, 10, StripBand(8, 248));
    wing.Transform([](Point3 p) { return p + Point3{0.15f, -0.06f, 0}; });
    return Pair(wing);
}

// Built along +x, then turned up by 75 degrees: canted 15 degrees outwards.
MeshBuilder Fins() {
    MeshBuilder fin;
    AddFoil(fin, {0.42f, -0.45f, -0.95f, -0.82f, -1.0f, 0.06f, 0}, 10, 6, StripBand(264, 376));
    constexpr float turn = 75 * std::numbers::pi_v<float> / 180;
    const float c = std::cos(turn), s = std::sin(turn);
    fin.Transform([&](Point3 p) {
        return Point3{p.x * c - p.y * s + 0.1f, p.x * s + p.y * c + 0.12f, p.z};
    });
    return Pair(fin);
}

MeshBuilder Pods() {
    MeshBuilder pod;
    const auto body = Sampled(-0.1f, -0.85f, 16, 1.0f, PodRadius);
    AddLathe(pod, body, 0.55f, -0.115f, 1, 20, StripBand(452, 484));
    AddLathe(pod, Nozzle(body.back(), 0.045f, 0.07f), 0.55f, -0.115f, 1, 20, StripBand(492, 508));
    return Pair(pod);
}

} // namespace

Model3DS BuildShip() {
    Model3DS model{{{"Nave", "nave.png"}}, {}};
    const std::pair<const char*, MeshBuilder> parts[] = {{"Casco", Hull()},
                                                         {"Cabina", Canopy()},
                                                         {"Alas", Wings()},
                                                         {"Aletas", Fins()},
                                                         {"Motores", Pods()}};
    for (auto [name, part] : parts) {
        part.Transform([](Point3 p) { return p * kScale; });
        model.objects.push_back(part.ToObject(name, "Nave"));
    }
    return model;
}
