// Chunk tags of the B3D file format: the ones the model loader reads and the
// media generator writes. Every chunk is its 4-byte tag, a 32-bit length and the
// payload; the file starts with a "BB3D" chunk holding a version below 100.
#pragma once
#include <array>
#include <string_view>

namespace chunks_b3d {

inline constexpr std::string_view FILE_TAG = "BB3D";
inline constexpr std::string_view TEXS = "TEXS"; // texture files and their settings
inline constexpr std::string_view BRUS = "BRUS"; // brushes naming textures by index
inline constexpr std::string_view NODE = "NODE"; // a named, placed node; nests by length
inline constexpr std::string_view MESH = "MESH"; // the node's geometry: VRTS, TRIS
inline constexpr std::string_view VRTS = "VRTS"; // vertex list
inline constexpr std::string_view TRIS = "TRIS"; // triangles with one brush
inline constexpr std::string_view ANIM = "ANIM"; // frame count of the animation
inline constexpr std::string_view BONE = "BONE"; // the node is a bone: vertex weights
inline constexpr std::string_view KEYS = "KEYS"; // the bone's keyframes

inline constexpr std::array<std::string_view, 9> known = {TEXS, BRUS, NODE, ANIM, MESH,
                                                          VRTS, TRIS, BONE, KEYS};

// VRTS flags and KEYS flags.
enum : int { VRTS_NORMALS = 1, VRTS_COLORS = 2 };
enum : int { KEY_POSITION = 1, KEY_SCALE = 2, KEY_ROTATION = 4 };
// TEXS flags bit: the texture uses coordinate set 1.
inline constexpr int TEXS_SECOND_COORDS = 65536;

} // namespace chunks_b3d
