// TMeshPart: one batch of geometry a model reader has gathered (a glTF primitive,
// an OBJ material group) in the engine's internal space, turned into surfaces of
// a mesh. Surfaces hold 16-bit indices, so a part with more vertices is cut into
// several surfaces; normals a file does not give are computed here.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TMesh;
class TSurface;
class TBrush;

struct TMeshPart {
    // Per vertex: position (x, y, -z of the public space), normal likewise,
    // colour (0..1, four per vertex), two coordinate sets (u, v). Empty arrays are
    // absent: normals are computed, colours are white, coordinates are 0.
    std::vector<float> coords, normals, colors, uv0, uv1;
    // Four bone numbers (from 1, 0 for none) and weights per vertex, heaviest
    // first; empty for a part that no skeleton moves.
    std::vector<std::array<int, 4>> bones;
    std::vector<std::array<float, 4>> weights;
    // Three per triangle, counter-clockwise seen from the front in the internal
    // space: the order the surface stores them.
    std::vector<std::uint32_t> triangles;

    int VertexCount() const { return static_cast<int>(coords.size() / 3); }
    // Area-weighted normals of the triangles each vertex is a corner of.
    void ComputeNormals();
    // Drops triangles that name a vertex the part does not have; true when none did.
    bool DropBadTriangles();
    // Adds the part to mesh as surfaces painted with brush, its arrays moved into
    // them (the part is left empty). A skinned part also gets its animation
    // surfaces, appended to the mesh's in the same order.
    void AddTo(TMesh& mesh, const TBrush& brush);
};
