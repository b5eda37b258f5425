#include "collision/collision.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// The largest coordinate, in size, of the points.
float Magnitude(const Vector& p) { return std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}); }
float Magnitude(const Vector* points, int count) {
    float largest = 0.0f;
    for (int c = 0; c < count; ++c)
        largest = std::max(largest, Magnitude(points[c]));
    return largest;
}

// The faces of a box as corner numbers (see Box::Corner), each counter-clockwise
// seen from outside.
constexpr int box_faces[6][4] = {{2, 3, 1, 0}, {3, 7, 5, 1}, {7, 6, 4, 5},
                                 {6, 2, 0, 4}, {6, 7, 3, 2}, {0, 1, 5, 4}};

} // namespace

Vector NearestOnTriangle(const Vector& p, const Vector& p0, const Vector& p1, const Vector& p2) {
    // By the region of the triangle's plane that p falls in: a corner, an edge
    // or the face.
    const Vector ab = p1 - p0, ac = p2 - p0, ap = p - p0;
    const float d1 = ab.Dot(ap), d2 = ac.Dot(ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return p0;
    const Vector bp = p - p1;
    const float d3 = ab.Dot(bp), d4 = ac.Dot(bp);
    if (d3 >= 0.0f && d4 <= d3) return p1;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return p0 + ab * (d1 / (d1 - d3));
    const Vector cp = p - p2;
    const float d5 = ab.Dot(cp), d6 = ac.Dot(cp);
    if (d6 >= 0.0f && d5 <= d6) return p2;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return p0 + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f)
        return p1 + (p2 - p1) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = 1.0f / (va + vb + vc);
    return p0 + ab * (vb * denom) + ac * (vc * denom);
}

float Clearance(const Vector& n, float squash) {
    if (squash == 1.0f) return COLLISION_EPSILON;
    // A plane n . p = c here is (n.x, n.y * squash, n.z) . q = c in the world.
    return COLLISION_EPSILON * Vector{n.x, n.y * squash, n.z}.Length();
}

// The tests are written so that NaN (from a zero-area triangle or box face) fails
// them: a degenerate face is never hit and never spoils the record.
bool Collision::Update(const Line& line, float t, const Vector& n) {
    if (!(t <= time)) return false;
    if (!(n.Dot(line.d) < 0.0f)) return false;
    if (n.Dot(line.o - line.At(t)) < -COLLISION_EPSILON) return false;
    time = t;
    normal = n;
    depth = 0.0f;
    return true;
}

bool Collision::UpdateOverlap(const Line& line, const Vector& n, float overlap) {
    if (!(0.0f < time || (time == 0.0f && overlap >= depth))) return false;
    if (!(n.Dot(line.d) < 0.0f) || !(overlap > 0.0f)) return false;
    time = 0.0f;
    normal = n;
    depth = overlap;
    return true;
}

bool Collision::SphereCollide(const Line& line, float radius, const Vector& centre,
                              float centre_radius) {
    const float r = radius + centre_radius;
    const Vector o = line.o - centre;
    const float distance = o.Length();
    if (distance < r) {
        // Deeper than the line's own radius: left to the push out before the
        // sweep, which separates such overlaps a step at a time.
        if (r - distance > radius) return false;
        // Dead centre: out back the way the line comes.
        const Vector out = distance > 0.0f ? o / distance : -line.d.Normalized();
        return UpdateOverlap(line, out, r - distance);
    }
    float t;
    if (!SmallerRoot(line.d.Dot(line.d), 2.0f * o.Dot(line.d), o.Dot(o) - r * r, t)) return false;
    if (t > time) return false;
    return Update(line, t, (o + line.d * t).Normalized());
}

bool Collision::EdgeTest(const Vector& e, const Vector& f, const Vector& pn, const Vector& en,
                         const Line& line, float radius, bool may_overlap) {
    // Edge frame: x across the edge, y along it, z out of the face.
    const Matrix to_world{en, (f - e).Normalized(), pn};
    const Matrix frame = to_world.Transposed();
    const Vector sv = frame * (line.o - e);
    const Vector dv = frame * (line.At(1.0f) - e) - sv;

    const float length = (f - e).Length();
    if (may_overlap && sv.y >= 0.0f && sv.y <= length) {
        const Vector out{sv.x, 0.0f, sv.z}; // from the edge
        if (out.Dot(out) < radius * radius)
            return UpdateOverlap(line, (to_world * out).Normalized(), radius - out.Length());
    }
    if (may_overlap && sv.y < 0.0f && sv.Dot(sv) < radius * radius) // the corner's sphere
        return UpdateOverlap(line, (to_world * sv).Normalized(), radius - sv.Length());

    float t;
    const float a = dv.x * dv.x + dv.z * dv.z;
    const float b = 2.0f * (sv.x * dv.x + sv.z * dv.z);
    const float c = sv.x * sv.x + sv.z * sv.z - radius * radius;
    if (!SmallerRoot(a, b, c, t) || t > time) return false;
    Vector i = sv + dv * t;

    Vector k;
    if (i.y > length) return false; // the next edge's corner sphere covers it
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

bool Collision::FaceCollide(const Line& line, float radius, const Vector* corners, int count,
                            Face& face) {
    face = Face::tested;
    Plane plane = Plane::Through(corners[0], corners[1], corners[2]);
    const float approach = plane.n.Dot(line.d);
    // Moving away from the face, or a face of no area (NaN). Motion exactly along
    // the plane never meets the face but may still meet its edges and corners.
    if (!(approach <= 0.0f)) {
        face = Face::away;
        return false;
    }
    // The edge planes, made when a test needs them: a face whose plane lies
    // beyond the record needs none.
    Plane edges[4];
    bool have_edges = false;
    const auto edge_planes = [&]() -> const Plane* {
        if (!have_edges) {
            for (int e = 0; e < count; ++e) {
                const Vector& from = corners[e];
                edges[e] = Plane::Through(from + plane.n, corners[(e + 1) % count], from);
            }
            have_edges = true;
        }
        return edges;
    };
    // A centre closer to the face than radius (and not behind it) overlaps it:
    // met at once where its foot lies on the face, else perhaps by an edge.
    const float above = plane.Distance(line.o);
    const bool may_overlap = above >= -COLLISION_EPSILON;
    if (may_overlap && above < radius &&
        Inside(plane.Nearest(line.o), corners, edge_planes(), count))
        return UpdateOverlap(line, plane.n, radius - above);
    if (approach < 0.0f) {
        plane.d -= radius;
        const float t = plane.T(line);
        if (t > time) {
            face = Face::beyond;
            return false;
        }
        if (Inside(line.At(t), corners, edge_planes(), count)) return Update(line, t, plane.n);
    }
    if (radius <= 0.0f) return false;
    const Plane* edge = edge_planes();
    bool hit = false;
    for (int e = 0; e < count; ++e)
        hit = EdgeTest(corners[e], corners[(e + 1) % count], plane.n, edge[e].n, line, radius,
                       may_overlap) ||
              hit;
    return hit;
}

bool Collision::Inside(const Vector& point, const Vector* corners, const Plane* edges, int count) {
    // A point on an edge shared by two faces must count as inside one of them,
    // or a ray through the edge would slip between both. Rounding in the edge
    // planes is a few units in the last place of the coordinates involved, so
    // that much outside counts as inside.
    const float slack = -4.0f * std::numeric_limits<float>::epsilon() *
                        std::max(Magnitude(point), Magnitude(corners, count));
    for (int e = 0; e < count; ++e)
        if (!(edges[e].n.Dot(point - corners[e]) >= slack)) return false;
    return true;
}

bool Collision::TriangleCollide(const Line& line, float radius, const Vector& p0, const Vector& p1,
                                const Vector& p2) {
    const Vector corners[3] = {p0, p1, p2};
    Face face;
    return FaceCollide(line, radius, corners, 3, face);
}

bool Collision::BoxCollide(const Line& line, float radius, const Box& box) {
    bool hit = false;
    for (const auto& face : box_faces) {
        const Vector corners[4] = {box.Corner(face[0]), box.Corner(face[1]), box.Corner(face[2]),
                                   box.Corner(face[3])};
        Face met;
        const bool face_hit = FaceCollide(line, radius, corners, 4, met);
        // A face plane met later than the best contact: no later face can be met
        // earlier. What earlier faces found stays found: rounding can put an
        // edge contact of one face a hair before the next face's plane.
        if (met == Face::beyond) return hit;
        hit = face_hit || hit;
    }
    return hit;
}

} // namespace collision
