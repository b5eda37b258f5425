// Shapes the demo's models are assembled from, each added to a MeshBuilder with
// its faces outward and its texture coordinates inside a rectangle of the
// picture (u0, v0 at the bottom left to u1, v1 at the top right).
#pragma once
#include <vector>

#include "mesh_builder.h"

struct TexRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    TexCoord At(float s, float t) const { return {u0 + (u1 - u0) * s, v0 + (v1 - v0) * t}; }
};

// A flat rectangle origin + right * s + up * t (s, t in 0..1) facing the viewer
// who sees `right` to the right. A non-zero border adds a ring of that width
// along the edges, so the welded normals of the engine round the edges only.
void AddPanel(MeshBuilder& mesh, Point3 origin, Point3 right, Point3 up, const TexRect& rect,
              float border);

// An ellipsoid about the y axis between two latitudes (degrees, -90 the bottom
// pole); u runs once around, starting and ending at the back (+z).
void AddEllipsoid(MeshBuilder& mesh, Point3 centre, Point3 radii, float from_latitude,
                  float to_latitude, int segments, int rings, const TexRect& rect);

// One point of a lathe profile: a ring of radius r at depth z.
struct Ring {
    float z, r;
};

// A surface of revolution about an axis parallel to z through (x, y), its
// rings scaled by `squash` in y. Traced from front to back, as a hull from
// nose to tail, the surface faces out from the axis; where the profile turns
// in towards the axis (an exhaust) it faces backwards. u runs once around from
// the bottom by +x; v from v0 at the first ring, by distance along the profile.
void AddLathe(MeshBuilder& mesh, const std::vector<Ring>& profile, float x, float y, float squash,
              int segments, const TexRect& rect);

// A thin lifting surface (wing or fin) along +x from its root at x = 0 to its
// tip at x = span, its chord running from the leading edge (larger z) back.
// Its thickness falls to 0 at the tip, closing it; the root stays open.
struct Planform {
    float span;
    float root_front, root_back; // z of the edges at the root
    float tip_front, tip_back;   // and at the tip
    float root_thickness;
    float rise; // y of the tip's chord line (the root's is 0)
};
void AddFoil(MeshBuilder& mesh, const Planform& planform, int chord_steps, int span_steps,
             const TexRect& rect);
