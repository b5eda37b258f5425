// MeshCollider: the collision tree of one mesh, a box tree over copies of its
// triangles (leaves of at most 16, split at the median of the longest axis), and
// the sweep of a sphere through it. MeshInfo gathers the triangles first.
#pragma once
#include <array>
#include <span>
#include <vector>

#include "collision/collision.h"
#include "collision/kernel_math.h"
#include "collision/push_out.h"

namespace collision {

class MeshCollider {
  public:
    using Vertex = Vector;
    struct Triangle {
        int surface; // the mesh's surface number, from 1
        int verts[3];
        int index; // the triangle's number within its surface
    };

    MeshCollider(std::vector<Vertex> vertices, std::vector<Triangle> triangles);

    // Sweeps a sphere of radius along line against the triangles placed by t (the
    // mesh's frame into the line's space); a triangle that improves the record
    // writes its surface and index into it.
    bool Collide(const Line& line, float radius, const Transform& t, Collision& record) const;
    // The box around every triangle, in the mesh's frame; none when it has none.
    const Box* Bounds() const { return triangles.empty() ? nullptr : &nodes.front().box; }
    // The triangles placed by t whose front lies within reach of a sphere's centre
    // (the line's space), each as the plane through its point nearest the centre:
    // the sphere of radius must end in front of it (squash: see Clearance).
    void Overlaps(const Vector& centre, float radius, float reach, const Transform& t, bool soft,
                  float squash, std::vector<Overlap>& out) const;
    // Whether a triangle of this tree placed by mine crosses one of other's placed
    // by theirs (an edge of one passes through the other). Triangles that only
    // touch within one plane do not count.
    bool Intersects(const Transform& mine, const MeshCollider& other,
                    const Transform& theirs) const;

  private:
    struct Node {
        Box box;
        int children[2] = {-1, -1}; // node numbers; either may be absent
        int first = 0, count = 0;   // in a leaf: its triangles' numbers
    };
    using Corners = std::array<Vector, 3>;

    // Nodes from the root down, each before its children. The triangles are kept
    // in the order the leaves hold them, with their corners and boxes beside them,
    // so that a leaf's data lies together in memory.
    std::vector<Node> nodes;
    std::vector<Triangle> triangles;
    std::vector<Corners> corners;    // each triangle's corners, in the mesh's frame
    std::vector<Box> triangle_boxes; // each triangle's own box, in the mesh's frame

    // One sweep seen from the mesh's frame: the box around it, and the line with a
    // radius that covers the swept sphere however t scales.
    struct Sweep {
        Box query;
        Line local_line;
        float local_radius;
        bool cull = true; // false when t has no inverse: every triangle is tried
    };

    // The sweep of a sphere of radius along line, seen from the mesh's frame.
    static Sweep SweepOf(const Line& line, float radius, const Transform& t);

    // Adds the node over the triangles in list (numbers into unsorted, corners in
    // vertices) and the nodes below it; returns its number.
    int CreateNode(std::vector<int> list, const std::vector<Triangle>& unsorted,
                   const std::vector<Vertex>& vertices, const std::vector<Vector>& centres);
    // Whether the sweep can touch something in box before the record's contact.
    static bool Reaches(const Box& box, const Sweep& sweep, const Collision& record);
    bool Collide(const Node& node, const Sweep& sweep, const Line& line, float radius,
                 const Transform& t, Collision& record) const;
    struct Near {
        Vector centre;
        float radius, reach, squash;
        bool soft;
    };
    void Overlaps(const Node& node, const Sweep& sweep, const Near& near, const Transform& t,
                  std::vector<Overlap>& out) const;
    // Whether the triangle (corners in this tree's frame) crosses one below node.
    bool Crosses(const Node& node, const Box& box, const Vector (&other_corners)[3]) const;
};

// The triangles and vertices of one mesh, gathered surface by surface before its
// tree is built. Vertex numbers are ints, so a mesh may hold any number of them.
class MeshInfo {
  public:
    std::vector<MeshCollider::Vertex> vertices;
    std::vector<MeshCollider::Triangle> triangles;

    // indices: three per triangle, numbering this surface's vertices from 0;
    // coords: x, y, z per vertex. A triangle naming a vertex the surface does not
    // have is left out (its number is still counted).
    void AddSurface(std::span<const int> indices, std::span<const float> coords, int surface);
};

} // namespace collision
