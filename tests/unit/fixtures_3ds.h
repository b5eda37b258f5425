// Builds 3DS files byte by byte for the loader tests: each helper returns the
// bytes of one chunk (header included), so files are written as nested calls.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace fixture3ds {

using Vertex = std::array<float, 3>;
using Face = std::array<int, 3>;
using TexCoord = std::array<float, 2>;

inline std::string U16(int value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

inline std::string U32(uint32_t value) { return U16(value & 0xFFFF) + U16(value >> 16); }

inline std::string F32(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return U32(bits);
}

inline std::string CStr(const std::string& text) { return text + '\0'; }

// A header with a length of its own choosing, for damaged files.
inline std::string Header(int id, uint32_t length) { return U16(id) + U32(length); }

inline std::string Chunk(int id, const std::string& payload) {
    return Header(id, static_cast<uint32_t>(payload.size() + 6)) + payload;
}

inline std::string VertexList(const std::vector<Vertex>& vertices) {
    std::string data = U16(static_cast<int>(vertices.size()));
    for (const auto& v : vertices)
        data += F32(v[0]) + F32(v[1]) + F32(v[2]);
    return Chunk(0x4110, data);
}

inline std::string FaceList(const std::vector<Face>& faces, const std::string& sub_chunks = "") {
    std::string data = U16(static_cast<int>(faces.size()));
    for (const auto& f : faces)
        data += U16(f[0]) + U16(f[1]) + U16(f[2]) + U16(7);
    return Chunk(0x4120, data + sub_chunks);
}

// Names every face from 0 to faces - 1.
inline std::string FaceMatList(const std::string& material, int faces) {
    std::string data = CStr(material) + U16(faces);
    for (int i = 0; i < faces; ++i)
        data += U16(i);
    return Chunk(0x4130, data);
}

inline std::string MapCoords(const std::vector<TexCoord>& coords) {
    std::string data = U16(static_cast<int>(coords.size()));
    for (const auto& c : coords)
        data += F32(c[0]) + F32(c[1]);
    return Chunk(0x4140, data);
}

// A named object holding one triangle mesh, with a local axis chunk as exporters
// write it.
inline std::string TriObject(const std::string& name, const std::string& mesh_chunks) {
    std::string axes;
    for (int i = 0; i < 12; ++i)
        axes += F32(i % 4 == i / 4 ? 1.0f : 0.0f);
    return Chunk(0x4000, CStr(name) + Chunk(0x4100, mesh_chunks + Chunk(0x4160, axes)));
}

// A map chunk (0xA200 first map, 0xA33A second) with its strength, file name,
// tiling word and whatever parameter chunks are given.
inline std::string Map(int id, const std::string& file, const std::string& parameters = "") {
    return Chunk(id, Chunk(0x0030, U16(100)) + Chunk(0xA300, CStr(file)) + Chunk(0xA351, U16(0)) +
                         parameters);
}

inline std::string MapParameter(int id, float value) { return Chunk(id, F32(value)); }

// A material with a name, a red diffuse colour (which the loader ignores) and the
// given map chunks.
inline std::string Material(const std::string& name, const std::string& maps = "") {
    const std::string red = Chunk(0x0011, std::string{'\xFF', '\0', '\0'});
    return Chunk(0xAFFF, Chunk(0xA000, CStr(name)) + Chunk(0xA020, red) +
                             Chunk(0xA040, Chunk(0x0030, U16(40))) + maps);
}

// A whole file: version chunk, editor data (mesh version, then the given chunks)
// and whatever follows the editor data.
inline std::string File(const std::string& editor_chunks, const std::string& after = "") {
    return Chunk(0x4D4D, Chunk(0x0002, U32(3)) +
                             Chunk(0x3D3D, Chunk(0x3D3E, U32(3)) + editor_chunks) + after);
}

// A cube of side 2 around the origin: 8 corners and 12 triangles.
inline std::vector<Vertex> CubeVertices() {
    return {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
            {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
}

inline std::vector<Face> CubeFaces() {
    return {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
            {3, 6, 2}, {3, 7, 6}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};
}

// One entry per cube corner, all different so that a mix-up shows.
inline std::vector<TexCoord> CubeCoords() {
    std::vector<TexCoord> coords;
    for (int i = 0; i < 8; ++i)
        coords.push_back({0.125f * i, 0.25f + 0.0625f * i});
    return coords;
}

// The cube object with texture coordinates and the material list naming it.
inline std::string CubeObject(const std::string& name, const std::string& material) {
    return TriObject(name, VertexList(CubeVertices()) + MapCoords(CubeCoords()) +
                               FaceList(CubeFaces(), FaceMatList(material, 12)));
}

inline void Save(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

} // namespace fixture3ds
