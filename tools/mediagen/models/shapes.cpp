#include "shapes.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Fractions 0, border, 1 - border, 1 of a side of the given length (or 0, 1).
std::vector<float> PanelSteps(float length, float border) {
    if (border <= 0) return {0, 1};
    const float f = border / length;
    return {0, f, 1 - f, 1};
}

// The distance along a lathe profile to each of its rings, as fractions of the whole.
std::vector<float> ProfileFractions(const std::vector<Ring>& profile) {
    std::vector<float> fractions{0};
    for (size_t k = 1; k < profile.size(); ++k)
        fractions.push_back(fractions.back() + std::hypot(profile[k].z - profile[k - 1].z,
                                                          profile[k].r - profile[k - 1].r));
    for (float& f : fractions)
        f /= fractions.back();
    return fractions;
}

// Where round the shape a vertex's u lies. The grid drops the flat triangles
// at a pole, leaving each of the others one pole vertex: the one at its left in
// the first row, at its right in the last. Shifted half a step, each lies in
// the middle of its triangle's column.
float AroundFraction(int i, int segments, int row, bool pole) {
    const float shift = !pole ? 0.0f : row == 0 ? 0.5f : -0.5f;
    return (static_cast<float>(i) + shift) / static_cast<float>(segments);
}

float AroundAngle(int i, int segments) {
    return 2 * kPi * static_cast<float>(i % segments) / segments;
}

// Thickness across a chord: 0 at both edges, rounded at the front, 1 at its peak.
float FoilProfile(float c) { return std::sqrt(c) * (1 - c) / 0.3849f; }

} // namespace

void AddPanel(MeshBuilder& mesh, Point3 origin, Point3 right, Point3 up, const TexRect& rect,
              float border) {
    const auto across = PanelSteps(std::sqrt(Dot(right, right)), border);
    const auto upward = PanelSteps(std::sqrt(Dot(up, up)), border);
    const int steps = static_cast<int>(across.size()) - 1;
    mesh.AddGrid(
        steps, steps, [&](int i, int j) { return origin + right * across[i] + up * upward[j]; },
        [&](int i, int j) { return rect.At(across[i], upward[j]); });
}

void AddEllipsoid(MeshBuilder& mesh, Point3 centre, Point3 radii, float from_latitude,
                  float to_latitude, int segments, int rings, const TexRect& rect) {
    auto latitude = [&](int j) {
        return (from_latitude + (to_latitude - from_latitude) * j / rings) * kPi / 180;
    };
    auto ring_radius = [&](int j) {
        return std::fabs(std::fabs(latitude(j)) - kPi / 2) < 1e-5f ? 0.0f : std::cos(latitude(j));
    };
    mesh.AddGrid(
        segments, rings,
        [&](int i, int j) {
            const float a = AroundAngle(i, segments), r = ring_radius(j);
            return Point3{centre.x - radii.x * r * std::sin(a),
                          centre.y + radii.y * std::sin(latitude(j)),
                          centre.z + radii.z * r * std::cos(a)};
        },
        [&](int i, int j) {
            return rect.At(AroundFraction(i, segments, j, ring_radius(j) == 0),
                           static_cast<float>(j) / rings);
        });
}

void AddLathe(MeshBuilder& mesh, const std::vector<Ring>& profile, float x, float y, float squash,
              int segments, const TexRect& rect) {
    const std::vector<float> along = ProfileFractions(profile);
    mesh.AddGrid(
        segments, static_cast<int>(profile.size()) - 1,
        [&](int i, int j) {
            const float a = AroundAngle(i, segments);
            return Point3{x + profile[j].r * std::sin(a), y - squash * profile[j].r * std::cos(a),
                          profile[j].z};
        },
        [&](int i, int j) {
            return rect.At(AroundFraction(i, segments, j, profile[j].r == 0), along[j]);
        });
}

void AddFoil(MeshBuilder& mesh, const Planform& wing, int chord_steps, int span_steps,
             const TexRect& rect) {
    // Chord stations crowd towards the leading edge, where the surface curves most.
    auto chord = [&](int i) { return (1 - std::cos(kPi * i / chord_steps)) / 2; };
    auto span = [&](int j) { return static_cast<float>(j) / span_steps; };
    auto place = [&](float c, float s, float side) {
        const float front = wing.root_front + (wing.tip_front - wing.root_front) * s;
        const float back = wing.root_back + (wing.tip_back - wing.root_back) * s;
        const float thickness = wing.root_thickness * (1 - s) * FoilProfile(c);
        return Point3{wing.span * s, wing.rise * s + side * thickness, front + (back - front) * c};
    };
    // The top from front to back, the bottom from back to front: both face out.
    mesh.AddGrid(
        chord_steps, span_steps, [&](int i, int j) { return place(chord(i), span(j), 0.6f); },
        [&](int i, int j) { return rect.At(chord(i), span(j)); });
    mesh.AddGrid(
        chord_steps, span_steps,
        [&](int i, int j) { return place(chord(chord_steps - i), span(j), -0.4f); },
        [&](int i, int j) { return rect.At(chord(chord_steps - i), span(j)); });
}
