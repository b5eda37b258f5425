/*
 * Turns glTF text or a binary GLB container into TGltfDocument's flat arrays. Read checks the GLB
 * header and chunks, then passes the JSON chunk and any binary chunk to ReadJson; plain text goes
 * straight there. ReadJson parses with RapidJSON and fills the arrays section by section, stopping
 * at the first structural error with its message in error. Indices between arrays are stored as
 * read, -1 where absent. Buffers get their bytes while reading, and an unreadable file marks its
 * buffer lost rather than failing; ViewBytes hands out bounds-checked slices.
 */
#include "readers/gltf_document.h"

// RapidJSON parses without recursion (deep nesting costs heap, not stack), into a
// memory pool that serves one document at a time: loads run on the program's one
// thread.
#define RAPIDJSON_PARSE_DEFAULT_FLAGS kParseIterativeFlag
#include <rapidjson/document.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>

namespace {

using Value = rapidjson::Value;

// Null both when o is not an object and when key is absent, so optional members of anything can be
// looked up without testing its kind first.
const Value* Member(const Value& o, const char* key) {
    if (!o.IsObject()) return nullptr;
    const auto it = o.FindMember(key);
    return it == o.MemberEnd() ? nullptr : &it->value;
}

// The members of the kinds asked for; fallback where absent or of another kind.
int Int(const Value& o, const char* key, int fallback) {
    const Value* v = Member(o, key);
    // IsInt rejects 2.0 and integers beyond int range, so those also take the fallback.
    return v && v->IsInt() ? v->GetInt() : fallback;
}

// Only non-negative integers pass; out is left alone on false, so optional members such as
// byteOffset keep the caller's default.
bool Size(const Value& o, const char* key, std::size_t& out) {
    const Value* v = Member(o, key);
    if (!v || !v->IsUint64()) return false;
    out = static_cast<std::size_t>(v->GetUint64());
    return true;
}

std::string_view String(const Value& o, const char* key) {
    const Value* v = Member(o, key);
    // The view points into the parsed document, which ReadJson destroys on return, so anything
    // kept must be copied.
    return v && v->IsString() ? std::string_view(v->GetString(), v->GetStringLength())
                              : std::string_view();
}

bool Bool(const Value& o, const char* key) {
    const Value* v = Member(o, key);
    // Only a JSON true gives true; a missing key, false or another kind all give false.
    return v && v->IsBool() && v->GetBool();
}

// An array of exactly n numbers a float holds into out; false (out untouched)
// otherwise.
template <std::size_t n> bool Numbers(const Value& o, const char* key, std::array<float, n>& out) {
    const Value* v = Member(o, key);
    if (!v || !v->IsArray() || v->Size() != n) return false;
    // Every element is checked before any is written, which keeps out untouched on failure; the
    // FLT_MAX test turns away magnitudes such as 1e39.
    for (const auto& e : v->GetArray())
        if (!e.IsNumber() || !(std::fabs(e.GetDouble()) <= FLT_MAX)) return false;
    for (std::size_t k = 0; k < n; ++k)
        out[k] = static_cast<float>((*v)[static_cast<rapidjson::SizeType>(k)].GetDouble());
    return true;
}

// An array of integers; false when it is something else.
bool Ints(const Value& o, const char* key, std::vector<int>& out) {
    const Value* v = Member(o, key);
    if (!v || !v->IsArray()) return false;
    out.clear();
    out.reserve(v->Size());
    for (const auto& e : v->GetArray()) {
        if (!e.IsInt()) return false;
        out.push_back(e.GetInt());
    }
    return true;
}

const Value* Array(const Value& o, const char* key) {
    const Value* v = Member(o, key);
    return v && v->IsArray() ? v : nullptr;
}

// Calls read(element) for each object of array key, in order. False, with error,
// at the first element that is no object or that read refuses.
template <class Read>
bool EachObject(const Value& root, const char* key, std::string& error, Read read) {
    const Value* list = Array(root, key);
    // An absent or non-array key reads as an empty list and succeeds.
    if (!list) return true;
    for (const auto& e : list->GetArray()) {
        if (!e.IsObject()) {
            error = std::string("\"") + key + "\" holds something other than objects";
            return false;
        }
        // EachObject writes no message here, so a refusing reader must set error itself.
        if (!read(e)) return false;
    }
    return true;
}

// %XX escapes decoded, as file names in URIs are written.
std::string DecodeEscapes(std::string_view uri) {
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(uri.size());
    for (std::size_t k = 0; k < uri.size(); ++k) {
        // Only a complete escape is decoded: "my%20file.bin" gives "my file.bin", while "%zz" or a
        // trailing "%2" are copied as they are.
        if (uri[k] == '%' && k + 2 < uri.size() && hex(uri[k + 1]) >= 0 && hex(uri[k + 2]) >= 0) {
            out += static_cast<char>(hex(uri[k + 1]) * 16 + hex(uri[k + 2]));
            k += 2;
        } else {
            out += uri[k];
        }
    }
    return out;
}

bool IsDataUri(std::string_view uri) { return uri.substr(0, 5) == "data:"; }

// The bytes of a base64 data URI ("data:TYPE;base64,..."); false for another form
// or a damaged text.
bool DecodeDataUri(std::string_view uri, std::vector<unsigned char>& out) {
    const auto comma = uri.find(',');
    // The first comma must directly follow ";base64"; comma < 7 also keeps substr from starting
    // before the text.
    if (comma == std::string_view::npos || comma < 7 || uri.substr(comma - 7, 7) != ";base64")
        return false;
    const std::string_view text = uri.substr(comma + 1);
    auto sextet = [](char c) {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    out.clear();
    out.reserve(text.size() / 4 * 3);
    // Each character adds 6 bits and a byte leaves once 8 are held: "TWFu" (19, 22, 5, 46) yields
    // 77, 97, 110. Each byte is taken from the low bits, so high bits left in bits do not affect
    // it.
    unsigned bits = 0;
    int held = 0;
    std::size_t k = 0;
    // Decoding stops at the first '='; a last group of fewer than 8 bits is dropped.
    for (; k < text.size() && text[k] != '='; ++k) {
        const int s = sextet(text[k]);
        if (s < 0) return false;
        bits = (bits << 6) | static_cast<unsigned>(s);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out.push_back(static_cast<unsigned char>(bits >> held));
        }
    }
    // Only more '=' may follow; anything else fails the whole URI.
    for (; k < text.size(); ++k)
        if (text[k] != '=') return false;
    return true;
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    in.seekg(0);
    out.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(in);
}

std::uint32_t Word(const unsigned char* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w; // little-endian, as the machines the engine runs on
}

using Doc = TGltfDocument;

// The bytes come from the GLB binary chunk when there is no uri, else from a data URI or a file;
// b.data then points at them, with b.size byteLength.
bool ReadBuffer(const Value& o, const unsigned char* bin, std::size_t bin_size, bool binary,
                Doc::Buffer& b, std::string& lost_files, std::string& error) {
    std::size_t length = 0;
    if (!Size(o, "byteLength", length)) {
        error = "a buffer has no byteLength";
        return false;
    }
    const std::string_view uri = String(o, "uri");
    if (uri.empty()) {
        // Valid only in a GLB whose binary chunk holds at least byteLength bytes.
        if (!binary || !bin || length > bin_size) {
            error = "a buffer has no data";
            return false;
        }
        // Borrowed, not copied: the bytes given to Read must stay alive as long as this buffer is
        // used.
        b.data = bin, b.size = length;
        return true;
    }
    if (IsDataUri(uri)) {
        // Decoded data shorter than byteLength is an error; longer data is kept, but b.size caps
        // it at byteLength.
        if (!DecodeDataUri(uri, b.held) || b.held.size() < length) {
            error = "a buffer's data URI cannot be decoded";
            return false;
        }
    } else {
        b.uri = DecodeEscapes(uri);
        // A file that cannot be read or is too short is no error: the buffer is marked lost and
        // emptied, and its name joins lost_files, comma-separated.
        if (!ReadFile(b.uri, b.held) || b.held.size() < length) {
            b.lost = true;
            b.held.clear();
            lost_files += (lost_files.empty() ? "" : ", ") + b.uri;
        }
    }
    // A lost buffer gets size 0, so every view into it yields nothing.
    b.data = b.held.data(), b.size = b.lost ? 0 : length;
    return true;
}

bool ReadView(const Value& o, Doc::BufferView& v, std::string& error) {
    v.buffer = Int(o, "buffer", -1);
    // buffer must be present, but a value that is no integer leaves -1, which ViewBytes later
    // turns away.
    if (!Member(o, "buffer") || !Size(o, "byteLength", v.length)) {
        error = "a buffer view has no buffer or byteLength";
        return false;
    }
    Size(o, "byteOffset", v.offset);
    Size(o, "byteStride", v.stride);
    // A stride of 12 passes; 6 and 256 fail.
    if (v.stride > 252 || v.stride % 4 != 0) {
        error = "a buffer view's byteStride is not a multiple of 4 up to 252";
        return false;
    }
    return true;
}

bool ReadAccessor(const Value& o, Doc::Accessor& a, std::string& error) {
    std::size_t type = 0;
    const std::string_view kind = String(o, "type");
    if (!Size(o, "componentType", type) || !Size(o, "count", a.count) || kind.empty()) {
        error = "an accessor has no componentType, count or type";
        return false;
    }
    if (type < Doc::BYTE || type > 5130) { // up to glTF 1's DOUBLE
        error = "an accessor has an unknown componentType";
        return false;
    }
    a.component_type = static_cast<int>(type);
    // MAT2 and MAT3 are accepted as known types but get 0 components.
    static constexpr struct {
        std::string_view name;
        int components;
    } kinds[] = {{"SCALAR", 1}, {"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4},
                 {"MAT2", 0},   {"MAT3", 0}, {"MAT4", 16}};
    bool known = false;
    for (const auto& k : kinds)
        if (kind == k.name) a.components = k.components, known = true;
    if (!known) {
        error = "an accessor has an unknown type";
        return false;
    }
    a.view = Int(o, "bufferView", -1);
    Size(o, "byteOffset", a.offset);
    a.normalized = Bool(o, "normalized");
    return true;
}

// A primitive without attributes is left out, as one that draws nothing.
void ReadMesh(const Value& o, Doc::Mesh& m) {
    const Value* list = Array(o, "primitives");
    if (!list) return;
    for (const auto& p : list->GetArray()) {
        const Value* attributes = Member(p, "attributes");
        // A primitive whose attributes is missing or no object is skipped, so later primitives
        // move up one place.
        if (!attributes || !attributes->IsObject()) continue;
        Doc::Primitive prim;
        static constexpr struct {
            const char* name;
            int Doc::Primitive::*field;
        } named[] = {{"POSITION", &Doc::Primitive::position}, {"NORMAL", &Doc::Primitive::normal},
                     {"TEXCOORD_0", &Doc::Primitive::uv0},    {"TEXCOORD_1", &Doc::Primitive::uv1},
                     {"COLOR_0", &Doc::Primitive::color},     {"JOINTS_0", &Doc::Primitive::joints},
                     {"WEIGHTS_0", &Doc::Primitive::weights}};
        // Each attribute's accessor index, -1 when the attribute is absent.
        for (const auto& a : named)
            prim.*a.field = Int(*attributes, a.name, -1);
        prim.indices = Int(p, "indices", -1);
        prim.material = Int(p, "material", -1);
        prim.mode = Int(p, "mode", Doc::TRIANGLES);
        m.primitives.push_back(prim);
    }
}

void ReadNode(const Value& o, Doc::Node& n) {
    n.name = String(o, "name");
    // A children array holding a non-integer keeps the integers before it and raises no error.
    Ints(o, "children", n.children);
    n.mesh = Int(o, "mesh", -1);
    n.skin = Int(o, "skin", -1);
    n.has_matrix = Numbers(o, "matrix", n.matrix);
    // A valid matrix wins, and translation, rotation and scale keep their defaults; a malformed
    // matrix falls through to them.
    if (n.has_matrix) return;
    Numbers(o, "translation", n.translation);
    Numbers(o, "rotation", n.rotation);
    Numbers(o, "scale", n.scale);
}

bool ReadAnimation(const Value& o, Doc::Animation& a, std::string& error) {
    if (const Value* list = Array(o, "channels"))
        for (const auto& c : list->GetArray()) {
            const Value* target = Member(c, "target");
            // A channel lacking target or sampler is dropped silently, whereas a sampler without
            // input or output below fails the whole document.
            if (!target || !Member(c, "sampler")) continue;
            Doc::Animation::Channel channel;
            channel.sampler = Int(c, "sampler", -1);
            channel.node = Int(*target, "node", -1);
            const std::string_view path = String(*target, "path");
            channel.path = path == "translation" ? Doc::Path::TRANSLATION
                           : path == "rotation"  ? Doc::Path::ROTATION
                           : path == "scale"     ? Doc::Path::SCALE
                                                 : Doc::Path::OTHER;
            a.channels.push_back(channel);
        }
    if (const Value* list = Array(o, "samplers"))
        for (const auto& s : list->GetArray()) {
            Doc::Animation::Sampler sampler;
            sampler.input = Int(s, "input", -1);
            sampler.output = Int(s, "output", -1);
            if (!Member(s, "input") || !Member(s, "output")) {
                error = "an animation sampler has no input or output";
                return false;
            }
            const std::string_view how = String(s, "interpolation");
            sampler.interpolation = how == "STEP"          ? Doc::Interpolation::STEP
                                    : how == "CUBICSPLINE" ? Doc::Interpolation::CUBICSPLINE
                                                           : Doc::Interpolation::LINEAR;
            a.samplers.push_back(sampler);
        }
    return true;
}

void ReadMaterial(const Value& o, Doc::Material& m) {
    m.name = String(o, "name");
    if (const Value* pbr = Member(o, "pbrMetallicRoughness")) {
        // Values keep their defaults when members are absent or malformed: base_color for a bad
        // baseColorFactor, texCoord 0, and OPAQUE for an absent or unknown alphaMode.
        Numbers(*pbr, "baseColorFactor", m.base_color);
        if (const Value* texture = Member(*pbr, "baseColorTexture")) {
            m.base_texture = Int(*texture, "index", -1);
            m.base_coords = Int(*texture, "texCoord", 0);
        }
    }
    const std::string_view alpha = String(o, "alphaMode");
    m.alpha_mode = alpha == "BLEND"  ? Doc::AlphaMode::BLEND
                   : alpha == "MASK" ? Doc::AlphaMode::MASK
                                     : Doc::AlphaMode::OPAQUE;
    m.double_sided = Bool(o, "doubleSided");
    // unlit follows the mere presence of the extension key, whatever it holds.
    if (const Value* extensions = Member(o, "extensions"))
        m.unlit = Member(*extensions, "KHR_materials_unlit") != nullptr;
}

} // namespace

std::string_view TGltfDocument::ViewBytes(int view) const {
    // A bad view or buffer index, a lost buffer, or a range beyond the buffer gives an empty view.
    if (view < 0 || view >= static_cast<int>(views.size())) return {};
    const BufferView& v = views[static_cast<std::size_t>(view)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(buffers.size())) return {};
    const Buffer& b = buffers[static_cast<std::size_t>(v.buffer)];
    // The offset is checked first, so b.size - v.offset cannot wrap: with size 100, offset 90 and
    // length 20, 20 > 10 turns it away.
    if (b.lost || v.offset > b.size || v.length > b.size - v.offset) return {};
    return {reinterpret_cast<const char*>(b.data) + v.offset, v.length};
}

bool TGltfDocument::Read(std::string_view bytes, std::string& error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // Without the binary magic, the bytes are taken as JSON text.
    if (bytes.substr(0, 4) != "glTF") return ReadJson(bytes, nullptr, 0, false, error);
    // Binary: a 12-byte header, a JSON chunk, and a binary chunk or none. Each
    // chunk is its length, its type and its bytes.
    error = "binary container cut short";
    // error already holds a message, so each early false carries one. The 20 bytes are the 12-byte
    // header plus the JSON chunk's length and type.
    if (bytes.size() < 20) return false;
    // Widened to 64 bits, so 20 + json_length and the offsets below cannot overflow.
    const std::uint64_t length = Word(data + 8), json_length = Word(data + 12);
    if (length > bytes.size()) return false;
    error = "damaged binary container";
    const std::uint64_t json_end = 20 + json_length;
    if (length > bytes.size() || json_length == 0 || json_end > length ||
        Word(data + 16) != 0x4E4F534A) // "JSON"
        return false;
    const unsigned char* bin = nullptr;
    std::size_t bin_size = 0;
    // Remaining bytes must form one binary chunk of a positive multiple of 4 within the total:
    // with length 1000 and json_length 100, its header sits at 120 and it holds at most 872.
    if (json_end < length) {
        if (json_end + 8 > length) return false;
        const std::uint64_t chunk = Word(data + json_end);
        if (chunk < 4 || chunk % 4 != 0 || json_end + 8 + chunk > length ||
            Word(data + json_end + 4) != 0x004E4942) // "BIN\0"
            return false;
        bin = data + json_end + 8;
        bin_size = static_cast<std::size_t>(chunk);
    }
    error.clear();
    return ReadJson(bytes.substr(20, static_cast<std::size_t>(json_length)), bin, bin_size, true,
                    error);
}

bool TGltfDocument::ReadJson(std::string_view text, const unsigned char* bin, std::size_t bin_size,
                             bool binary, std::string& error) {
    rapidjson::Document doc;
    // Parsed by length, so the text needs no terminating NUL.
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = doc.HasParseError() ? "not JSON" : "not a JSON object";
        return false;
    }
    const Value* asset = Member(doc, "asset");
    // A missing asset or an empty or non-string version rejects the document.
    if (!asset || String(*asset, "version").empty()) {
        error = "no asset version";
        return false;
    }
    // Sections are read in this order, and && stops at the first failure, leaving the arrays
    // filled so far and error naming the cause.
    const bool read =
        EachObject(doc, "buffers", error,
                   [&](const Value& o) {
                       return ReadBuffer(o, bin, bin_size, binary, buffers.emplace_back(),
                                         lost_files, error);
                   }) &&
        EachObject(doc, "bufferViews", error,
                   [&](const Value& o) { return ReadView(o, views.emplace_back(), error); }) &&
        EachObject(
            doc, "accessors", error,
            [&](const Value& o) { return ReadAccessor(o, accessors.emplace_back(), error); }) &&
        EachObject(doc, "meshes", error,
                   [&](const Value& o) { return ReadMesh(o, meshes.emplace_back()), true; }) &&
        EachObject(doc, "nodes", error,
                   [&](const Value& o) { return ReadNode(o, nodes.emplace_back()), true; }) &&
        EachObject(doc, "scenes", error,
                   [&](const Value& o) {
                       Scene& s = scenes.emplace_back();
                       s.name = String(o, "name");
                       Ints(o, "nodes", s.nodes);
                       return true;
                   }) &&
        EachObject(
            doc, "materials", error,
            [&](const Value& o) { return ReadMaterial(o, materials.emplace_back()), true; }) &&
        EachObject(doc, "textures", error,
                   [&](const Value& o) {
                       // sampler and source are -1 when absent; the samplers below take wrap 0 for
                       // an absent wrapS or wrapT.
                       textures.push_back({Int(o, "sampler", -1), Int(o, "source", -1)});
                       return true;
                   }) &&
        EachObject(doc, "samplers", error,
                   [&](const Value& o) {
                       samplers.push_back({Int(o, "wrapS", 0), Int(o, "wrapT", 0)});
                       return true;
                   }) &&
        EachObject(doc, "images", error,
                   [&](const Value& o) {
                       Image& image = images.emplace_back();
                       image.name = String(o, "name");
                       const Value* uri = Member(o, "uri");
                       const Value* view = Member(o, "bufferView");
                       if ((uri != nullptr) == (view != nullptr)) {
                           error = "an image has neither or both of uri and bufferView";
                           return false;
                       }
                       image.view = Int(o, "bufferView", -1);
                       const std::string_view name = String(o, "uri");
                       // A data URI is decoded now into held; any other uri is stored unescaped
                       // and not read here.
                       image.data_uri = IsDataUri(name);
                       if (!image.data_uri) {
                           image.uri = DecodeEscapes(name);
                       } else if (!DecodeDataUri(name, image.held)) {
                           error = "an image's data URI cannot be decoded";
                           return false;
                       }
                       return true;
                   }) &&
        EachObject(
            doc, "animations", error,
            [&](const Value& o) { return ReadAnimation(o, animations.emplace_back(), error); }) &&
        EachObject(doc, "skins", error, [&](const Value& o) {
            Skin& skin = skins.emplace_back();
            skin.inverse_bind_matrices = Int(o, "inverseBindMatrices", -1);
            // joints must be an array of integers; inverseBindMatrices is optional.
            if (!Ints(o, "joints", skin.joints)) {
                error = "a skin has no list of joints";
                return false;
            }
            return true;
        });
    if (!read) return false;
    scene = Int(doc, "scene", -1);
    return true;
}
