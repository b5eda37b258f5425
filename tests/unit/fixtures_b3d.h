// Builds B3D files byte by byte for the loader and animation tests: each helper
// returns the bytes of one chunk (header included), so files are written as
// nested calls, and Spans finds every chunk again for the damaged-file tables.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fixtureb3d {

inline std::string I32(int32_t value) {
    std::string bytes(4, '\0');
    for (int k = 0; k < 4; ++k)
        bytes[static_cast<std::size_t>(k)] =
            static_cast<char>((static_cast<uint32_t>(value) >> (8 * k)) & 0xFF);
    return bytes;
}

inline std::string F32(float value) {
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return I32(bits);
}

inline std::string Floats(std::initializer_list<float> values) {
    std::string bytes;
    for (float v : values)
        bytes += F32(v);
    return bytes;
}

inline std::string Str(const std::string& text) { return text + '\0'; }

inline std::string Chunk(const std::string& tag, const std::string& payload) {
    return tag + I32(static_cast<int32_t>(payload.size())) + payload;
}

inline std::string File(const std::string& chunks, int version = 1) {
    return Chunk("BB3D", I32(version) + chunks);
}

struct Placement {
    std::array<float, 3> position{0, 0, 0};
    std::array<float, 3> scale{1, 1, 1};
    std::array<float, 4> rotation{1, 0, 0, 0}; // w, x, y, z
};

inline std::string Node(const std::string& name, const Placement& at, const std::string& content) {
    const auto& p = at.position;
    const auto& s = at.scale;
    const auto& r = at.rotation;
    return Chunk("NODE", Str(name) + Floats({p[0], p[1], p[2], s[0], s[1], s[2]}) +
                             Floats({r[0], r[1], r[2], r[3]}) + content);
}

inline std::string Node(const std::string& name, const std::string& content) {
    return Node(name, Placement{}, content);
}

inline std::string Mesh(int brush, const std::string& content) {
    return Chunk("MESH", I32(brush) + content);
}

// Each vertex: position, then the normal and colour if flagged, then u, v.
struct Vertex {
    std::array<float, 3> position;
    std::array<float, 3> normal{0, 1, 0};
    std::array<float, 4> colour{1, 1, 1, 1};
    std::array<float, 2> uv{0, 0};
};

inline std::string Vrts(int flags, const std::vector<Vertex>& vertices, int sets = 1) {
    std::string data = I32(flags) + I32(sets) + I32(2);
    for (const auto& v : vertices) {
        data += Floats({v.position[0], v.position[1], v.position[2]});
        if (flags & 1) data += Floats({v.normal[0], v.normal[1], v.normal[2]});
        if (flags & 2) data += Floats({v.colour[0], v.colour[1], v.colour[2], v.colour[3]});
        for (int s = 0; s < sets; ++s)
            data += Floats({v.uv[0], v.uv[1]});
    }
    return Chunk("VRTS", data);
}

inline std::string Tris(int brush, const std::vector<std::array<int, 3>>& triangles) {
    std::string data = I32(brush);
    for (const auto& t : triangles)
        data += I32(t[0]) + I32(t[1]) + I32(t[2]);
    return Chunk("TRIS", data);
}

struct Texture {
    std::string file;
    int flags = 1, blend = 2;
    float u_pos = 0, v_pos = 0, u_scale = 1, v_scale = 1, rotation = 0;
};

inline std::string Texs(const std::vector<Texture>& textures) {
    std::string data;
    for (const auto& t : textures)
        data += Str(t.file) + I32(t.flags) + I32(t.blend) +
                Floats({t.u_pos, t.v_pos, t.u_scale, t.v_scale, t.rotation});
    return Chunk("TEXS", data);
}

struct Brush {
    std::string name;
    std::array<float, 5> colour_alpha_shine{1, 1, 1, 1, 0};
    int blend = 1, fx = 0;
    std::vector<int> textures;
};

inline std::string Brus(int layers, const std::vector<Brush>& brushes) {
    std::string data = I32(layers);
    for (const auto& b : brushes) {
        const auto& c = b.colour_alpha_shine;
        data += Str(b.name) + Floats({c[0], c[1], c[2], c[3], c[4]}) + I32(b.blend) + I32(b.fx);
        for (int t : b.textures)
            data += I32(t);
    }
    return Chunk("BRUS", data);
}

inline std::string Anim(int frames, float fps = 30) {
    return Chunk("ANIM", I32(0) + I32(frames) + F32(fps));
}

inline std::string Bone(const std::vector<std::pair<int, float>>& weights) {
    std::string data;
    for (const auto& [vertex, weight] : weights)
        data += I32(vertex) + F32(weight);
    return Chunk("BONE", data);
}

// One key: the frame and the values the chunk's flags name, in order.
struct Key {
    int frame;
    std::vector<float> values;
};

inline std::string Keys(int flags, const std::vector<Key>& keys) {
    std::string data = I32(flags);
    for (const auto& k : keys) {
        data += I32(k.frame);
        for (float v : k.values)
            data += F32(v);
    }
    return Chunk("KEYS", data);
}

// Where each chunk of a file starts and ends, the file's own chunk first, in
// the order they begin.
struct Span {
    std::string tag;
    std::size_t start, end;
};

inline int32_t ReadI32(const std::string& bytes, std::size_t at) {
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k)
        v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(k)]);
    return static_cast<int32_t>(v);
}

inline void CollectSpans(const std::string& bytes, std::size_t at, std::size_t end,
                         std::vector<Span>& spans) {
    while (at + 8 <= end) {
        const std::string tag = bytes.substr(at, 4);
        const std::size_t chunk_end = at + 8 + static_cast<std::size_t>(ReadI32(bytes, at + 4));
        spans.push_back({tag, at, chunk_end});
        std::size_t content = at + 8;
        if (tag == "BB3D" || tag == "MESH") content += 4;
        if (tag == "NODE") content = bytes.find('\0', content) + 1 + 40;
        if (tag == "BB3D" || tag == "MESH" || tag == "NODE")
            CollectSpans(bytes, content, chunk_end, spans);
        at = chunk_end;
    }
}

inline std::vector<Span> Spans(const std::string& bytes) {
    std::vector<Span> spans;
    CollectSpans(bytes, 0, bytes.size(), spans);
    return spans;
}

} // namespace fixtureb3d

namespace fixtureb3d {

// How exporters differ in writing the strip below: the frame its keys start at
// (they run to that frame + 10, past the ANIM chunk's count of 10 when above 0), and
// whether the ANIM chunk follows the bone nodes rather than the mesh.
struct StripLayout {
    int first_key = 0;
    bool anim_last = false;
};

// A strip standing on the origin, 1 wide and 2 tall (vertices 0-1 at y 0, 2-3 at
// y 1, 4-5 at y 2), with normals, colours and one coordinate set, skinned to two
// bones: "hip" at the origin holds the bottom row fully and the middle row by
// half; "spine" at y 1 (a child of hip) holds the top row fully and the middle row
// by half. Ten frames: hip moves up by 2 from frame 0 to 10; spine has no keys.
inline std::string SkinnedStrip(const std::string& texture = "", StripLayout layout = {}) {
    std::vector<Vertex> vertices;
    for (int row = 0; row < 3; ++row)
        for (float x : {-0.5f, 0.5f})
            vertices.push_back({{x, static_cast<float>(row), 0},
                                {0, 0, -1},
                                {1, 1, 1, 1},
                                {x + 0.5f, row / 2.0f}});
    const std::string mesh =
        Mesh(-1, Vrts(3, vertices) + Tris(0, {{0, 2, 1}, {1, 2, 3}, {2, 4, 3}, {3, 4, 5}}));
    const int k = layout.first_key;
    const std::string keys = Keys(1, {{k, {0, 0, 0}}, {k + 10, {0, 2, 0}}});
    Placement spine_at;
    spine_at.position = {0, 1, 0};
    const std::string spine = Node("spine", spine_at, Bone({{2, 0.5f}, {3, 0.5f}, {4, 1}, {5, 1}}));
    const std::string hip =
        Node("hip", Bone({{0, 1}, {1, 1}, {2, 0.5f}, {3, 0.5f}}) + keys + spine);
    const std::string textures = texture.empty() ? "" : Texs({{texture}});
    const std::string brushes = Brus(
        texture.empty() ? 0 : 1, {{"skin",
                                   {1, 0.5f, 0.25f, 1, 0},
                                   1,
                                   0,
                                   texture.empty() ? std::vector<int>{} : std::vector<int>{0}}});
    const std::string content = layout.anim_last ? mesh + hip + Anim(10) : mesh + Anim(10) + hip;
    return File(textures + brushes + Node("figure", content));
}

} // namespace fixtureb3d
