/*
 * Writes a ModelB3D as a Blitz3D file built in memory. Check validates all indices first. SaveB3D
 * then writes the textures and brushes, followed by one root node holding the mesh, the animation
 * header and the bone tree, and saves the bytes in one write. ChunkStream keeps a stack of open
 * length positions, so every Open needs a Close in nesting order. Nodes stay open until their
 * children are written. Integers and floats are 4-byte little-endian.
 */
#include "writer_b3d.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "engine/readers/chunks_b3d.h"

namespace {

using namespace chunks_b3d;

// Chunks are written depth first; each length is patched in when it closes.
class ChunkStream {
  public:
    // A chunk is its 4-character tag followed by a 4-byte length of the contents after it. The
    // length is written as 0 and patched by Close.
    void Open(std::string_view tag) {
        bytes_.insert(bytes_.end(), tag.begin(), tag.end());
        open_.push_back(bytes_.size());
        Int(0);
    }
    void Close() {
        const std::size_t at = open_.back();
        open_.pop_back();
        // The contents start 4 bytes after the length field. Example: a chunk opened on an empty
        // stream and holding one Int has its length at 4 and ends at 12, so 12 - 4 - 4 = 4 is
        // stored.
        const auto length = static_cast<uint32_t>(bytes_.size() - at - 4);
        for (int i = 0; i < 4; ++i)
            bytes_[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
    }
    void Int(int32_t value) {
        const auto bits = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
    void Float(float value) {
        int32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Int(bits);
    }
    template <std::size_t N> void Floats(const std::array<float, N>& values) {
        for (float v : values)
            Float(v);
    }
    void String(const std::string& text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        bytes_.push_back(0);
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
    std::vector<std::size_t> open_;
};

// Opens a node and writes its name, position, unit scale and rotation, but leaves it open. The
// caller closes it after adding the node's contents and children.
void NodeHeader(ChunkStream& out, const std::string& name, const std::array<float, 3>& position,
                const std::array<float, 4>& rotation) {
    out.Open(NODE);
    out.String(name);
    out.Floats(position);
    out.Floats(std::array<float, 3>{1, 1, 1});
    out.Floats(rotation);
}

void WriteTextures(ChunkStream& out, const ModelB3D& model) {
    out.Open(TEXS);
    for (const auto& t : model.textures) {
        out.String(t.file);
        out.Int(t.flags);
        out.Int(2); // modulate
        out.Floats(std::array<float, 5>{0, 0, 1, 1, 0});
    }
    out.Close();
}

void WriteBrushes(ChunkStream& out, const ModelB3D& model) {
    out.Open(BRUS);
    // One texture layer per brush, matching the single texture index that each brush ends with.
    out.Int(1);
    for (const auto& b : model.brushes) {
        out.String(b.name);
        out.Floats(b.colour);
        out.Float(b.shine);
        out.Int(1); // alpha blending
        out.Int(0);
        out.Int(b.texture);
    }
    out.Close();
}

void WriteMesh(ChunkStream& out, const ModelB3D& model) {
    out.Open(MESH);
    // The mesh's own brush slot gets -1; brushes are given per triangle list instead.
    out.Int(-1);
    out.Open(VRTS);
    // The flag and the counts of one texture-coordinate set of two values fix each vertex's layout
    // as position, normal, uv. This is the order the loop writes.
    out.Int(VRTS_NORMALS);
    out.Int(1);
    out.Int(2);
    for (const auto& v : model.vertices) {
        out.Floats(v.position);
        out.Floats(v.normal);
        out.Floats(v.uv);
    }
    out.Close();
    for (const auto& list : model.triangles) {
        out.Open(TRIS);
        out.Int(list.brush);
        for (const auto& t : list.corners)
            for (int corner : t)
                out.Int(corner);
        out.Close();
    }
    out.Close();
}

void WriteBone(ChunkStream& out, const NodeB3D& bone) {
    NodeHeader(out, bone.name, bone.position, bone.rotation);
    out.Open(BONE);
    for (const auto& [vertex, weight] : bone.weights) {
        out.Int(vertex);
        out.Float(weight);
    }
    out.Close();
    // A bone without keys gets no KEYS chunk. Each key writes its frame, then a position and a
    // rotation, the two parts the flags name.
    if (!bone.keys.empty()) {
        out.Open(KEYS);
        out.Int(KEY_POSITION | KEY_ROTATION);
        for (const auto& key : bone.keys) {
            out.Int(key.frame);
            out.Floats(key.position);
            out.Floats(key.rotation);
        }
        out.Close();
    }
    // Children are written inside this node before it closes; the nesting is how the file records
    // the hierarchy.
    for (const auto& child : bone.children)
        WriteBone(out, child);
    out.Close();
}

// Walks the bone tree. It rejects weights on vertices outside the mesh and keys outside frames 0
// to model.frames inclusive.
void Check(const ModelB3D& model, const NodeB3D& bone, const std::filesystem::path& path) {
    for (const auto& [vertex, weight] : bone.weights)
        if (vertex < 0 || vertex >= static_cast<int>(model.vertices.size()))
            throw std::runtime_error("bone weights a missing vertex: " + path.string());
    for (const auto& key : bone.keys)
        if (key.frame < 0 || key.frame > model.frames)
            throw std::runtime_error("key outside the animation: " + path.string());
    for (const auto& child : bone.children)
        Check(model, child, path);
}

// Runs before any bytes are built, so a bad index throws with the file's path and no file is
// opened.
void Check(const ModelB3D& model, const std::filesystem::path& path) {
    const auto vertices = static_cast<int>(model.vertices.size());
    for (const auto& list : model.triangles) {
        if (list.brush >= static_cast<int>(model.brushes.size()))
            throw std::runtime_error("triangles name a missing brush: " + path.string());
        for (const auto& t : list.corners)
            for (int corner : t)
                if (corner < 0 || corner >= vertices)
                    throw std::runtime_error("triangle names a missing vertex: " + path.string());
    }
    for (const auto& b : model.brushes)
        if (b.texture >= static_cast<int>(model.textures.size()))
            throw std::runtime_error("brush names a missing texture: " + path.string());
    for (const auto& bone : model.bones)
        Check(model, bone, path);
}

} // namespace

void SaveB3D(const ModelB3D& model, const std::filesystem::path& path) {
    Check(model, path);
    ChunkStream out;
    out.Open(FILE_TAG);
    out.Int(1); // version
    WriteTextures(out, model);
    WriteBrushes(out, model);
    NodeHeader(out, model.name, {0, 0, 0}, {1, 0, 0, 0});
    WriteMesh(out, model);
    // The animation header holds a zero first field, the frame count and 30 frames per second.
    out.Open(ANIM);
    out.Int(0);
    out.Int(model.frames);
    out.Float(30);
    out.Close();
    for (const auto& bone : model.bones)
        WriteBone(out, bone);
    // Closes the root node opened by NodeHeader, then the file chunk.
    out.Close();
    out.Close();

    std::ofstream file(path, std::ios::binary);
    const auto& bytes = out.bytes();
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    // The stream's state catches both a file that failed to open and a failed write.
    if (!file) throw std::runtime_error("cannot write " + path.string());
}
