/*
 * Keeps a mesh as parallel position and texture-coordinate vectors sharing one index, plus
 * triangles as index triples. AddGrid feeds AddVertex and then AddTriangle, which silently drops
 * degenerate faces. Transform and MirrorX edit the vertices in place. Append joins two builders.
 * ToObject finally compacts the vertices into 16-bit indices.
 */
#include "mesh_builder.h"

#include <cmath>
#include <utility>

int MeshBuilder::AddVertex(Point3 position, TexCoord tex_coord) {
    positions_.push_back(position);
    tex_coords_.push_back(tex_coord);
    return static_cast<int>(positions_.size()) - 1;
}

void MeshBuilder::AddTriangle(int a, int b, int c) {
    // The cross product's length is twice the triangle's area, so below 1e-9 the corners count as
    // collinear, as when a whole pole row coincides.
    const Point3 normal = Cross(positions_[b] - positions_[a], positions_[c] - positions_[b]);
    if (std::sqrt(Dot(normal, normal)) < 1e-9f) return;
    faces_.push_back({a, b, c});
}

void MeshBuilder::AddGrid(int columns, int rows, const std::function<Point3(int, int)>& place,
                          const std::function<TexCoord(int, int)>& map) {
    const int first = static_cast<int>(positions_.size());
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i)
            AddVertex(place(i, j), map(i, j));
    // Row-major with columns + 1 vertices per row: for columns = 2, at(1, 1) = first + 4.
    auto at = [&](int i, int j) { return first + j * (columns + 1) + i; };
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            // Each cell splits along its (i, j) to (i + 1, j + 1) diagonal; going up, across, then
            // down keeps both halves clockwise from the facing side.
            AddTriangle(at(i, j), at(i, j + 1), at(i + 1, j + 1));
            AddTriangle(at(i, j), at(i + 1, j + 1), at(i + 1, j));
        }
    }
}

void MeshBuilder::Transform(const std::function<Point3(Point3)>& move) {
    for (Point3& p : positions_)
        p = move(p);
}

void MeshBuilder::MirrorX() {
    for (Point3& p : positions_)
        p.x = -p.x;
    for (auto& face : faces_)
        std::swap(face[1], face[2]);
}

void MeshBuilder::Append(const MeshBuilder& other) {
    // The appended faces' indices are shifted past this builder's existing vertices.
    const int offset = static_cast<int>(positions_.size());
    positions_.insert(positions_.end(), other.positions_.begin(), other.positions_.end());
    tex_coords_.insert(tex_coords_.end(), other.tex_coords_.begin(), other.tex_coords_.end());
    for (const auto& face : other.faces_)
        faces_.push_back({face[0] + offset, face[1] + offset, face[2] + offset});
}

Object3DS MeshBuilder::ToObject(const std::string& name, const std::string& material) const {
    Object3DS object{name, material, {}, {}, {}};
    // Maps old to new index, -1 until first used, so vertices are renumbered in order of first use
    // and unused ones are dropped.
    std::vector<int> renumbered(positions_.size(), -1);
    for (const auto& face : faces_) {
        std::array<uint16_t, 3> corners{};
        for (int k = 0; k < 3; ++k) {
            int& index = renumbered[face[k]];
            if (index < 0) {
                index = static_cast<int>(object.vertices.size());
                object.vertices.push_back(positions_[face[k]]);
                object.tex_coords.push_back(tex_coords_[face[k]]);
            }
            corners[k] = static_cast<uint16_t>(index); // past 65535 the writer refuses it
        }
        object.faces.push_back(corners);
    }
    return object;
}
