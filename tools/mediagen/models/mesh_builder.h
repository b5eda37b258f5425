// Builds one object of a model: vertices with texture coordinates, and
// triangles wound clockwise as seen from the side they face, which is the side
// the engine draws.
#pragma once
#include <functional>
#include <string>

#include "writers/writer_3ds.h"

inline Point3 operator+(Point3 a, Point3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Point3 operator-(Point3 a, Point3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Point3 operator*(Point3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline Point3 Cross(Point3 a, Point3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Dot(Point3 a, Point3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

class MeshBuilder {
  public:
    int AddVertex(Point3 position, TexCoord tex_coord);
    // Adds the triangle unless its corners are (nearly) in a line, as at a pole.
    void AddTriangle(int a, int b, int c);
    // A grid of (columns + 1) x (rows + 1) vertices; column i runs to the right
    // and row j upwards as seen from the side the grid faces.
    void AddGrid(int columns, int rows, const std::function<Point3(int, int)>& place,
                 const std::function<TexCoord(int, int)>& map);
    // Moves every vertex; the mapping must keep handedness (a turn and a shift).
    void Transform(const std::function<Point3(Point3)>& move);
    // Reflects through the plane x = 0, rewinding the faces so they stay outward.
    void MirrorX();
    void Append(const MeshBuilder& other);
    // The object with the vertices no face uses left out.
    Object3DS ToObject(const std::string& name, const std::string& material) const;

  private:
    std::vector<Point3> positions_;
    std::vector<TexCoord> tex_coords_;
    std::vector<std::array<int, 3>> faces_;
};
