// Small glTF files built in memory for the reader's tests: a JSON document whose
// one buffer is a base64 data URI filled by the accessors added to it.
#pragma once
#include <cstdint>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fixturegltf {

using nlohmann::json;

// Encodes three bytes at a time into four base64 digits and pads a short last group with '='. For
// example, 4 bytes give one full group of four digits, then one leftover byte that yields two
// digits and "==", so 8 characters.
inline std::string Base64(const std::vector<std::uint8_t>& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Packs up to three bytes big-end-first into 24 bits; bytes past the end count as zero so
        // the last group can still be split into four 6-bit digits.
        const std::uint32_t n = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                                (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += digits[n >> 18 & 63];
        out += digits[n >> 12 & 63];
        // The third digit exists only when a second byte was present, and the fourth only when a
        // third was; otherwise they are padding.
        out += i + 1 < bytes.size() ? digits[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// Builds the JSON tree and one shared byte buffer side by side: Floats and Shorts append bytes
// through View and add an accessor, Node and Mesh return indices for wiring them together, and
// Text or SaveGlb attach the buffer only at output time.
class Document {
  public:
    // Starts with one scene whose node list is empty; "buffers" is never stored here, so repeated
    // Text or SaveGlb calls each add it to a copy.
    json doc = {
        {"asset", {{"version", "2.0"}}}, {"scenes", json::array({{{"nodes", json::array()}}})},
        {"nodes", json::array()},        {"meshes", json::array()},
        {"accessors", json::array()},    {"bufferViews", json::array()}};

    // Floats as an accessor of type ("SCALAR", "VEC3", ...); its index.
    int Floats(const std::vector<float>& values, const std::string& type) {
        // Element counts per accessor type; at() throws for any type not listed here.
        static const std::map<std::string, int> widths = {
            {"SCALAR", 1}, {"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4}, {"MAT4", 16}};
        std::vector<std::uint8_t> bytes(values.size() * 4);
        std::memcpy(bytes.data(), values.data(), bytes.size());
        // Count is in elements, not floats: 9 floats as "VEC3" make 36 bytes and a count of 3.
        return Add(bytes, 5126, type, values.size() / widths.at(type));
    }
    // The caller gives the number of shorts per element, since no width table is looked up here.
    int Shorts(const std::vector<std::uint16_t>& values, const std::string& type, std::size_t per) {
        std::vector<std::uint8_t> bytes(values.size() * 2);
        std::memcpy(bytes.data(), values.data(), bytes.size());
        return Add(bytes, 5123, type, values.size() / per);
    }
    int Node(json node, bool scene_root) {
        doc["nodes"].push_back(std::move(node));
        // The new node's index is the last position in the array.
        const int index = static_cast<int>(doc["nodes"].size()) - 1;
        // Only root nodes go into scene 0's list; child nodes are left for the caller to reference
        // from a parent.
        if (scene_root) doc["scenes"][0]["nodes"].push_back(index);
        return index;
    }
    int Mesh(json primitive) {
        // Each mesh wraps exactly one primitive.
        doc["meshes"].push_back({{"primitives", json::array({std::move(primitive)})}});
        return static_cast<int>(doc["meshes"].size()) - 1;
    }
    std::string Text() {
        // Works on a copy so that doc never gains a "buffers" entry.
        json out = doc;
        out["buffers"] =
            json::array({{{"byteLength", data_.size()},
                          {"uri", "data:application/octet-stream;base64," + Base64(data_)}}});
        return out.dump();
    }
    void Save(const std::string& path) { std::ofstream(path, std::ios::binary) << Text(); }
    // As a binary file: the buffer is its binary chunk.
    void SaveGlb(const std::string& path) {
        // byteLength is the unpadded buffer size, even though the binary chunk written below may
        // be longer by up to three zero bytes.
        json out = doc;
        out["buffers"] = json::array({{{"byteLength", data_.size()}}});
        std::string text = out.dump();
        // The JSON chunk is padded with spaces to a multiple of 4, so the binary chunk's header
        // starts aligned.
        while (text.size() % 4)
            text += ' ';
        std::vector<std::uint8_t> bin = data_;
        while (bin.size() % 4)
            bin.push_back(0);
        std::ofstream file(path, std::ios::binary);
        // Writes each value as 32 bits in the machine's byte order.
        auto word = [&](std::size_t value) {
            const auto v = static_cast<std::uint32_t>(value);
            file.write(reinterpret_cast<const char*>(&v), 4);
        };
        // The total length counts the 12-byte file header, the two 8-byte chunk headers and both
        // padded chunk bodies.
        word(0x46546C67), word(2), word(12 + 8 + text.size() + 8 + bin.size());
        word(text.size()), word(0x4E4F534A), file << text;
        word(bin.size()), word(0x004E4942);
        file.write(reinterpret_cast<const char*>(bin.data()), static_cast<long>(bin.size()));
    }
    // Bytes as a buffer view of their own; its index.
    int View(const std::vector<std::uint8_t>& bytes) {
        // Pads the buffer to a multiple of 4 before each new view, so every byteOffset is aligned.
        // After 6 bytes of shorts, for example, 2 zeros are added and the next view starts at 8.
        while (data_.size() % 4)
            data_.push_back(0);
        doc["bufferViews"].push_back(
            {{"buffer", 0}, {"byteOffset", data_.size()}, {"byteLength", bytes.size()}});
        data_.insert(data_.end(), bytes.begin(), bytes.end());
        return static_cast<int>(doc["bufferViews"].size()) - 1;
    }

  private:
    // View runs while the accessor entry is being built, so the view is appended before the
    // accessor that refers to it.
    int Add(std::vector<std::uint8_t> bytes, int component, const std::string& type,
            std::size_t count) {
        doc["accessors"].push_back({{"bufferView", View(bytes)},
                                    {"componentType", component},
                                    {"type", type},
                                    {"count", count}});
        return static_cast<int>(doc["accessors"].size()) - 1;
    }
    // Every view's bytes in order, with alignment padding between views; it only grows.
    std::vector<std::uint8_t> data_;
};

} // namespace fixturegltf
