/*
 * Writes a Model3DS as a 3D Studio file built wholly in memory. Save3DS first checks every object
 * with ObjectFault. It then writes the materials and objects as nested chunks inside the main and
 * editor chunks, and saves the bytes in one write. ChunkStream holds the growing bytes and a stack
 * of the open chunks' length positions, so every Open must be matched by a Close in nesting order.
 * All numbers are little-endian.
 */
#include "writer_3ds.h"

#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "engine/readers/chunks_3ds.h"

namespace {

using namespace chunks_3ds;

// Chunks are written depth first; each length is patched in when it closes.
class ChunkStream {
  public:
    // A chunk starts with its 2-byte id and a 4-byte length that counts these 6 header bytes. The
    // length is written as 0 and its position is kept for Close.
    void Open(uint16_t id) {
        U16(id);
        open_.push_back(bytes_.size());
        U32(0);
    }
    void Close() {
        const size_t at = open_.back();
        open_.pop_back();
        // The chunk began 2 bytes before its length field. Example: a chunk opened on an empty
        // stream and closed at once has its length at 2 and 6 bytes in all, so 6 - 2 + 2 = 6 is
        // stored.
        const uint32_t length = static_cast<uint32_t>(bytes_.size() - at + 2);
        for (int i = 0; i < 4; ++i)
            bytes_[at + i] = static_cast<uint8_t>(length >> (8 * i));
    }
    void U8(uint8_t value) { bytes_.push_back(value); }
    void U16(uint16_t value) {
        U8(static_cast<uint8_t>(value));
        U8(static_cast<uint8_t>(value >> 8));
    }
    void U32(uint32_t value) {
        U16(static_cast<uint16_t>(value));
        U16(static_cast<uint16_t>(value >> 16));
    }
    // Stores the float's bit pattern unchanged.
    void F32(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        U32(bits);
    }
    void String(const std::string& text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        U8(0);
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
    std::vector<size_t> open_;
};

// Each colour chunk wraps its value in a nested 24-bit colour chunk of three bytes.
void WriteColour(ChunkStream& out, uint16_t id, const std::array<uint8_t, 3>& colour) {
    out.Open(id);
    out.Open(COLOR_24);
    for (uint8_t channel : colour)
        out.U8(channel);
    out.Close();
    out.Close();
}

void WriteMaterial(ChunkStream& out, const Material3DS& material) {
    out.Open(MAT_BLOCK);
    out.Open(MAT_NAME);
    out.String(material.name);
    out.Close();
    WriteColour(out, MAT_AMBIENT, material.colour);
    WriteColour(out, MAT_DIFFUSE, material.colour);
    WriteColour(out, MAT_SPECULAR, {255, 255, 255});
    // Untextured materials get no texture map chunk.
    if (!material.texture.empty()) {
        out.Open(MAT_TEXMAP);
        out.Open(MAP_FILENAME);
        out.String(material.texture);
        out.Close();
        out.Close();
    }
    out.Close();
}

void WriteObject(ChunkStream& out, const Object3DS& object) {
    out.Open(EDIT_OBJECT);
    // The object's name follows its header directly, before the mesh chunk.
    out.String(object.name);
    out.Open(OBJ_TRIMESH);
    out.Open(TRI_VERTEXLIST);
    out.U16(static_cast<uint16_t>(object.vertices.size()));
    for (const Point3& p : object.vertices) {
        out.F32(p.x);
        out.F32(p.y);
        out.F32(p.z);
    }
    out.Close();
    out.Open(TRI_MAPPINGCOORDS);
    out.U16(static_cast<uint16_t>(object.tex_coords.size()));
    for (const TexCoord& t : object.tex_coords) {
        out.F32(t.u);
        out.F32(t.v);
    }
    out.Close();
    out.Open(TRI_FACELIST);
    out.U16(static_cast<uint16_t>(object.faces.size()));
    for (const auto& face : object.faces) {
        for (uint16_t corner : face)
            out.U16(corner);
        out.U16(0); // edge and visibility flags, unused
    }
    // The material list nests inside the face list. It gives every face to the object's one
    // material by listing each face index.
    out.Open(TRI_FACEMATLIST);
    out.String(object.material);
    out.U16(static_cast<uint16_t>(object.faces.size()));
    for (size_t i = 0; i < object.faces.size(); ++i)
        out.U16(static_cast<uint16_t>(i));
    out.Close();
    out.Close();
    out.Close();
    out.Close();
}

// What makes an object unstorable, or an empty string when it is fine.
std::string ObjectFault(const Model3DS& model, const Object3DS& object) {
    // Counts and indices are stored in 16 bits, so 65535 is the most each may hold.
    constexpr size_t kLimit = std::numeric_limits<uint16_t>::max();
    if (object.vertices.size() > kLimit) return "too many vertices";
    if (object.faces.size() > kLimit) return "too many faces";
    if (object.tex_coords.size() != object.vertices.size())
        return "texture coordinates do not match the vertices";
    for (const auto& face : object.faces)
        for (uint16_t corner : face)
            if (corner >= object.vertices.size()) return "a face corner is out of range";
    // The object's material must match a material in the model by exact name.
    for (const Material3DS& material : model.materials)
        if (material.name == object.material) return {};
    return "unknown material '" + object.material + "'";
}

} // namespace

// Every object is checked before anything is built, so a faulty model throws before any file is
// opened.
void Save3DS(const Model3DS& model, const std::filesystem::path& path) {
    for (const Object3DS& object : model.objects) {
        const std::string fault = ObjectFault(model, object);
        if (!fault.empty())
            throw std::runtime_error("cannot write " + path.string() + ": object '" + object.name +
                                     "': " + fault);
    }
    ChunkStream out;
    out.Open(MAIN3DS);
    out.Open(EDIT3DS);
    for (const Material3DS& material : model.materials)
        WriteMaterial(out, material);
    for (const Object3DS& object : model.objects)
        WriteObject(out, object);
    out.Close();
    out.Close();
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.bytes().data()),
               static_cast<std::streamsize>(out.bytes().size()));
    // flush also fails when the file could not be opened, so both cases throw.
    if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}
