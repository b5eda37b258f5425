// Saves models as 3D Studio mesh files: named materials with a texture map, and
// triangle-mesh objects with vertices, mapping coordinates and faces. Only the
// chunks the engine's loader reads are written.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct Point3 {
    float x = 0, y = 0, z = 0;
};

struct TexCoord {
    float u = 0, v = 0; // v grows upwards in the picture
};

struct Material3DS {
    std::string name;
    std::string texture;                          // file name beside the model
    std::array<uint8_t, 3> colour{255, 255, 255}; // ambient and diffuse
};

// Positions are stored as given: the engine applies no axis change. A face's
// corners are listed clockwise as seen from the side it faces.
struct Object3DS {
    std::string name;
    std::string material;
    std::vector<Point3> vertices;
    std::vector<TexCoord> tex_coords; // one per vertex
    std::vector<std::array<uint16_t, 3>> faces;
};

struct Model3DS {
    std::vector<Material3DS> materials;
    std::vector<Object3DS> objects;
};

// Throws std::runtime_error naming the file when the model cannot be stored
// (more than 65535 vertices or faces, an index out of range, an unknown
// material, a missing texture coordinate) or the file cannot be written.
void Save3DS(const Model3DS& model, const std::filesystem::path& path);
