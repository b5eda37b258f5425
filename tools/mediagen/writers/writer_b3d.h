// Saves skinned, animated models as B3D files: textures, brushes, and a tree of
// nodes whose root holds the mesh and the animation's frame count and whose
// other nodes are bones with vertex weights and keyframes.
#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <vector>

struct TextureB3D {
    std::string file;  // beside the model
    int flags = 1 | 8; // colour, mipmapped
};

struct BrushB3D {
    std::string name;
    std::array<float, 4> colour{1, 1, 1, 1}; // red, green, blue, alpha: 0..1
    float shine = 0;
    int texture = -1; // index into the textures, -1 for none
};

// Positions and normals in the engine's user space: +x right, +y up, +z forward.
struct VertexB3D {
    std::array<float, 3> position{}, normal{};
    std::array<float, 2> uv{};
};

// Corners clockwise as seen from the side the triangle faces.
struct TrianglesB3D {
    int brush = -1;
    std::vector<std::array<int, 3>> corners;
};

// Rotations are quaternions (w, x, y, z) about the node's own axes.
struct KeyB3D {
    int frame = 0;
    std::array<float, 3> position{};
    std::array<float, 4> rotation{1, 0, 0, 0};
};

struct NodeB3D {
    std::string name;
    std::array<float, 3> position{}; // relative to the parent node
    std::array<float, 4> rotation{1, 0, 0, 0};
    // A bone: the weights of the root mesh's vertices it carries, and its keys.
    std::vector<std::pair<int, float>> weights;
    std::vector<KeyB3D> keys;
    std::vector<NodeB3D> children;
};

struct ModelB3D {
    std::vector<TextureB3D> textures;
    std::vector<BrushB3D> brushes;
    std::string name;
    std::vector<VertexB3D> vertices;
    std::vector<TrianglesB3D> triangles;
    int frames = 0;
    std::vector<NodeB3D> bones; // below the root node
};

// Throws std::runtime_error naming the file when the model cannot be stored (an
// index out of range) or the file cannot be written.
void SaveB3D(const ModelB3D& model, const std::filesystem::path& path);
