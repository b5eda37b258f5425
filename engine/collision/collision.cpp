#include "collision/collision.h"

#include <cmath>

namespace collision {

namespace {

// The smaller root of a t^2 + b t + c = 0, or none when a is 0 or the roots are
// not real.
bool SmallerRoot(float a, float b, float c, float& t) {
    if (a == 0.0f) return false;
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f) return false;
    const float root = std::sqrt(disc);
    t = std::min((-b + root) / (2.0f * a), (-b - root) / (2.0f * a));
    return true;
}

// The faces of a box as corner numbers (see Box::Corner), each counter-clockwise
// seen from outside.
constexpr int box_faces[6][4] = {{2, 3, 1, 0}, {3, 7, 5, 1}, {7, 6, 4, 5},
                                 {6, 2, 0, 4}, {6, 7, 3, 2}, {0, 1, 5, 4}};

} // namespace

// The tests are written so that NaN (from a zero-area triangle or box face) fails
// them: a degenerate face is never hit and never spoils the record.
bool Collision::Update(const Line& line, float t, const Vector& n) {
    if (!(t <= time)) return false;
    if (!(n.Dot(line.d) < 0.0f)) return false;
    if (n.Dot(line.o - line.At(t)) < -COLLISION_EPSILON) return false;
    time = t;
    normal = n;
    return true;
}

bool Collision::SphereCollide(const Line& line, float radius, const Vector& centre,
                              float centre_radius) {
    const float r = radius + centre_radius;
    const Vector o = line.o - centre;
    float t;
    if (!SmallerRoot(line.d.Dot(line.d), 2.0f * o.Dot(line.d), o.Dot(o) - r * r, t)) return false;
    if (t > time) return false;
    return Update(line, t, (o + line.d * t).Normalized());
}

bool Collision::EdgeTest(const Vector& e, const Vector& f, const Vector& pn, const Vector& en,
                         const Line& line, float radius) {
    // Edge frame: x across the edge, y along it, z out of the face.
    const Matrix to_world{en, (f - e).Normalized(), pn};
    const Matrix frame = to_world.Transposed();
    const Vector sv = frame * (line.o - e);
    const Vector dv = frame * (line.At(1.0f) - e) - sv;

    float t;
    const float a = dv.x * dv.x + dv.z * dv.z;
    const float b = 2.0f * (sv.x * dv.x + sv.z * dv.z);
    const float c = sv.x * sv.x + sv.z * sv.z - radius * radius;
    if (!SmallerRoot(a, b, c, t) || t > time) return false;
    Vector i = sv + dv * t;

    Vector k;
    if (i.y > (f - e).Length()) return false; // the next edge's corner sphere covers it
    if (i.y >= 0.0f) {
        k = {0.0f, i.y, 0.0f};
    } else {
        if (!SmallerRoot(dv.Dot(dv), 2.0f * sv.Dot(dv), sv.Dot(sv) - radius * radius, t))
            return false;
        if (t > time) return false;
        i = sv + dv * t;
    }
    return Update(line, t, (to_world * (i - k)).Normalized());
}

Collision::Face Collision::FaceCollide(const Line& line, float radius, const Vector* corners,
                                       int count, bool& hit) {
    hit = false;
    Plane plane = Plane::Through(corners[0], corners[1], corners[2]);
    if (!(plane.n.Dot(line.d) < 0.0f)) return Face::away; // also a face of no area
    plane.d -= radius;
    const float t = plane.T(line);
    if (t > time) return Face::beyond;

    // A point on an edge shared by two faces must count as inside one of them, or
    // a ray through the edge would slip between both; rounding in the edge planes
    // is of the order of the coordinates' size, so a little outside is inside.
    Plane edges[4];
    bool inside = true;
    const Vector point = line.At(t);
    const float slack = -1e-6f * (1.0f + std::abs(point.x) + std::abs(point.y) + std::abs(point.z));
    for (int e = 0; e < count; ++e) {
        const Vector& from = corners[e];
        edges[e] = Plane::Through(from + plane.n, corners[(e + 1) % count], from);
        inside = inside && edges[e].Distance(point) >= slack;
    }
    if (inside) {
        hit = Update(line, t, plane.n);
        return Face::tested;
    }
    if (radius <= 0.0f) return Face::tested;
    for (int e = 0; e < count; ++e)
        hit = EdgeTest(corners[e], corners[(e + 1) % count], plane.n, edges[e].n, line, radius) ||
              hit;
    return Face::tested;
}

bool Collision::TriangleCollide(const Line& line, float radius, const Vector& p0, const Vector& p1,
                                const Vector& p2) {
    const Vector corners[3] = {p0, p1, p2};
    bool hit;
    FaceCollide(line, radius, corners, 3, hit);
    return hit;
}

bool Collision::BoxCollide(const Line& line, float radius, const Box& box) {
    bool hit = false;
    for (const auto& face : box_faces) {
        const Vector corners[4] = {box.Corner(face[0]), box.Corner(face[1]), box.Corner(face[2]),
                                   box.Corner(face[3])};
        bool face_hit;
        // A face plane met later than the best contact: no part of the box can
        // be met earlier, so the box reports nothing.
        if (FaceCollide(line, radius, corners, 4, face_hit) == Face::beyond) return false;
        hit = face_hit || hit;
    }
    return hit;
}

} // namespace collision
