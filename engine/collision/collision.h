// Collision: the record of the nearest contact found so far in one sweep, and the
// swept-sphere tests that improve it: against a sphere, a triangle (face, edges
// and corners) and a box. A test reports whether it improved the record.
#pragma once
#include "collision/kernel_math.h"

namespace collision {

// The point of triangle p0, p1, p2 nearest to p.
Vector NearestOnTriangle(const Vector& p, const Vector& p0, const Vector& p1, const Vector& p2);

// The clearance COLLISION_EPSILON in world units, measured in a space whose y is
// the world's times squash, across a plane of unit normal n in that space.
float Clearance(const Vector& n, float squash);

class Collision {
  public:
    float time = 1.0f; // fraction of the swept line at contact
    Vector normal;
    // For a line that starts overlapping what it meets (time 0): how far its
    // origin lies behind the contact plane, along normal. 0 for a contact ahead.
    float depth = 0.0f;
    int surface = 0; // set by collision-tree hits only
    int index = 0;   // triangle number within that surface

    // The only way the record changes: accepts a contact no later than the best so
    // far, against which the line moves, and whose plane the line's origin is not
    // more than COLLISION_EPSILON behind. Equal times are accepted (last wins).
    bool Update(const Line& line, float t, const Vector& n);
    // A line whose origin already overlaps what it meets, by depth along n: a
    // contact at time 0 when the line moves against n. Among contacts at time 0
    // the deepest wins, so that the way out is never through something else.
    bool UpdateOverlap(const Line& line, const Vector& n, float depth);

    // A line that starts inside the sphere, by no more than radius, meets it at
    // once (UpdateOverlap).
    bool SphereCollide(const Line& line, float radius, const Vector& centre, float centre_radius);
    // Only the front face (corners p0, p1, p2 counter-clockwise seen from the
    // front) is hit; radius 0 skips the edges and corners. A sphere that starts
    // closer to the triangle than radius, its centre not behind the face, meets
    // it at once (UpdateOverlap), by the normal of its nearest point.
    bool TriangleCollide(const Line& line, float radius, const Vector& p0, const Vector& p1,
                         const Vector& p2);
    bool BoxCollide(const Line& line, float radius, const Box& box);

  private:
    // The cylinder of radius r around the edge e..f and the sphere at e; pn is the
    // face normal, en the normal of the edge's plane (pointing into the polygon).
    // may_overlap: a line starting within them meets them at once.
    bool EdgeTest(const Vector& e, const Vector& f, const Vector& pn, const Vector& en,
                  const Line& line, float radius, bool may_overlap);
    enum class Face { away, beyond, tested };
    // A convex polygon: its face, then, when the line meets the plane outside the
    // polygon, its edges. Returns whether the record improved; face says whether
    // the line moves against the face (away when not) and whether the face's
    // plane lies beyond the record.
    bool FaceCollide(const Line& line, float radius, const Vector* corners, int count, Face& face);
    // Whether point, on the polygon's plane, lies within its edge planes.
    static bool Inside(const Vector& point, const Vector* corners, const Plane* edges, int count);
};

} // namespace collision
