// TGltfDocument: the parts of a glTF 2.0 file the model reader uses, read from its
// JSON (parsed by RapidJSON) into plain data, with the buffers' bytes. A ".glb"
// file's binary chunk is used where it lies in the file's bytes, not copied.
// Indices between parts are kept as the file gives them: the reader checks each
// one where it follows it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TGltfDocument {
  public:
    enum ComponentType {
        BYTE = 5120,
        UNSIGNED_BYTE = 5121,
        SHORT = 5122,
        UNSIGNED_SHORT = 5123,
        UNSIGNED_INT = 5125,
        FLOAT = 5126
    };
    enum Mode { TRIANGLES = 4, TRIANGLE_STRIP = 5, TRIANGLE_FAN = 6 };
    static constexpr int clamp_to_edge = 33071;

    // Bytes of a buffer: in the file's own bytes (a .glb's binary chunk) or in
    // held (a buffer file or data URI). lost: its file is missing or too short.
    struct Buffer {
        const unsigned char* data = nullptr;
        std::size_t size = 0;
        std::vector<unsigned char> held;
        std::string uri;
        bool lost = false;
    };
    struct BufferView {
        int buffer = -1;
        std::size_t offset = 0, length = 0, stride = 0;
    };
    struct Accessor {
        int view = -1;
        std::size_t offset = 0, count = 0;
        int component_type = 0;
        int components = 0; // 1 to 4, or 16 for a 4 x 4 matrix; 0 for other types
        bool normalized = false;
    };
    struct Primitive {
        int position = -1, normal = -1, uv0 = -1, uv1 = -1, color = -1, joints = -1,
            weights = -1; // accessors, -1 where the attribute is absent
        int indices = -1, material = -1, mode = TRIANGLES;
    };
    struct Mesh {
        std::vector<Primitive> primitives;
    };
    struct Node {
        std::string name;
        std::vector<int> children;
        int mesh = -1, skin = -1;
        bool has_matrix = false; // then matrix, column-major, replaces the rest
        std::array<float, 16> matrix{};
        std::array<float, 3> translation{0, 0, 0}, scale{1, 1, 1};
        std::array<float, 4> rotation{0, 0, 0, 1}; // x, y, z, w
    };
    struct Skin {
        std::vector<int> joints;
        int inverse_bind_matrices = -1;
    };
    enum class Path { OTHER, TRANSLATION, ROTATION, SCALE };
    enum class Interpolation { LINEAR, STEP, CUBICSPLINE };
    struct Animation {
        struct Channel {
            int sampler = -1, node = -1;
            Path path = Path::OTHER;
        };
        struct Sampler {
            int input = -1, output = -1;
            Interpolation interpolation = Interpolation::LINEAR;
        };
        std::vector<Channel> channels;
        std::vector<Sampler> samplers;
    };
    enum class AlphaMode { OPAQUE, MASK, BLEND };
    struct Material {
        std::string name;
        std::array<float, 4> base_color{1, 1, 1, 1};
        int base_texture = -1, base_coords = 0;
        AlphaMode alpha_mode = AlphaMode::OPAQUE;
        bool double_sided = false, unlit = false;
    };
    struct Texture {
        int sampler = -1, source = -1;
    };
    struct Sampler {
        int wrap_s = 0, wrap_t = 0;
    };
    // An image file named by uri (escapes decoded), or bytes held in the file: a
    // data URI (decoded into held) or a buffer view.
    struct Image {
        std::string name, uri;
        std::vector<unsigned char> held;
        int view = -1;
        bool data_uri = false;
    };
    struct Scene {
        std::string name;
        std::vector<int> nodes;
    };

    std::vector<Buffer> buffers;
    std::vector<BufferView> views;
    std::vector<Accessor> accessors;
    std::vector<Mesh> meshes;
    std::vector<Node> nodes;
    std::vector<Skin> skins;
    std::vector<Animation> animations;
    std::vector<Material> materials;
    std::vector<Texture> textures;
    std::vector<Sampler> samplers;
    std::vector<Image> images;
    std::vector<Scene> scenes;
    int scene = -1;

    // Reads bytes, a .glb file or glTF's JSON, whose buffer files are named
    // relative to the working directory. False with error set for a file that
    // cannot be read; buffer files missing or too short are marked lost, and
    // named in lost_files, and the rest reads.
    bool Read(std::string_view bytes, std::string& error);
    std::string lost_files;

    // The bytes of view (in range of its buffer), or empty where it has none.
    std::string_view ViewBytes(int view) const;

  private:
    bool ReadJson(std::string_view text, const unsigned char* bin, std::size_t bin_size,
                  bool binary, std::string& error);
};
