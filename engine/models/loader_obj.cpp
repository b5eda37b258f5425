/*
 * Builds a mesh hierarchy from OBJ text. tinyobjloader parses and triangulates the text, and
 * MaterialFiles opens its material libraries. ObjLoad then turns each material into a brush and
 * each shape into a child mesh of one root. Within a shape, triangles split into one part per
 * material, and corners with equal index triples share a vertex. Problems do not stop the load:
 * the first one is kept and reported once, after everything readable is built.
 */
#include "models/loader_obj.h"

#include <tiny_obj_loader.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "geometry/brush.h"
#include "geometry/mesh.h"
#include "geometry/texture.h"
#include "models/mesh_part.h"
#include "models/model_folder.h"
#include "models/model_reader.h"
#include "vantor.h"

namespace {

// Everything before the last slash or backslash, so "a/b\\c.obj" gives "a/b"; a bare name gives an
// empty folder.
std::string FolderPart(const std::string& file) {
    const auto slash = file.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

// Material files resolve beside the model (the current folder while it loads);
// one that cannot be read leaves its name in missing.
class MaterialFiles : public tinyobj::MaterialReader {
  public:
    std::string missing;

    // Returns false for an unreadable file and records its name; otherwise LoadMtl appends the
    // file's materials and their name entries.
    bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* names, std::string* warn,
                    std::string* err) override {
        std::ifstream in(name, std::ios::binary);
        if (!in) {
            // Only the first unreadable name is kept, matching the one problem line per model.
            if (missing.empty()) missing = name;
            return false;
        }
        tinyobj::LoadMtl(names, materials, &in, warn, err);
        return true;
    }
};

// A face corner's three indices, the key under which equal corners share a vertex.
struct CornerKey {
    // An absent texture or normal index is -1 and still counts, so a corner with a normal never
    // shares a vertex with one lacking it.
    int v, t, n;
    bool operator==(const CornerKey& o) const { return v == o.v && t == o.t && n == o.n; }
};
struct CornerHash {
    // Shifts and xor mix the indices, e.g. (1, 2, 3) gives 1<<32 ^ 2<<16 ^ 3; a collision only
    // costs a comparison.
    std::size_t operator()(const CornerKey& k) const {
        return std::hash<long long>()((static_cast<long long>(k.v) << 32) ^
                                      (static_cast<long long>(k.t) << 16) ^ k.n);
    }
};

class ObjLoad {
  public:
    // Holds attrib by reference; in Load attrib is declared first, so it outlives this object.
    explicit ObjLoad(const tinyobj::attrib_t& attrib) : a_(attrib) {}

    std::string problem;

    // One brush per material; a texture that cannot be loaded is reported.
    void MakeBrushes(const std::vector<tinyobj::material_t>& materials) {
        for (const auto& m : materials) {
            auto brush = std::make_shared<TBrush>();
            brush->name = m.name;
            brush->red = m.diffuse[0], brush->green = m.diffuse[1], brush->blue = m.diffuse[2];
            brush->alpha = m.dissolve;
            // A shininess of 250 gives 0.25; 1000 and above give 1.
            brush->shine = std::min(m.shininess / 1000.0f, 1.0f);
            if (brush->alpha < 1.0f) brush->blend = BLEND_ALPHA;
            if (!m.diffuse_texname.empty()) {
                // TEX_ALPHA is set only when the material also names an alpha map.
                const int flags =
                    TEX_COLOR | TEX_MIPMAPPED | (m.alpha_texname.empty() ? 0 : TEX_ALPHA);
                // Looked for first, so that a missing image gives the model's one line.
                auto tex = FileExists(m.diffuse_texname)
                               ? TTexture::LoadTexture(m.diffuse_texname, flags)
                               : nullptr;
                if (tex) {
                    brush->tex[0] = tex;
                    brush->no_texs = 1;
                } else {
                    Note("image " + m.diffuse_texname + " is missing or cannot be read");
                }
            }
            // Pushed even without its texture, so a face's material id still indexes brushes_
            // directly.
            brushes_.push_back(brush);
        }
    }

    void AddShape(TMesh& mesh, const tinyobj::shape_t& shape) {
        const auto& faces = shape.mesh;
        // parts and corners run in parallel, one entry per material in the order first met, and
        // part_of gives that index. Each part has its own corner table, so no vertex is shared
        // across materials.
        std::unordered_map<int, std::size_t> part_of; // material id to part
        std::vector<std::pair<int, TMeshPart>> parts;
        std::vector<std::unordered_map<CornerKey, std::uint32_t, CornerHash>> corners;
        std::size_t index = 0;
        for (std::size_t f = 0; f < faces.num_face_vertices.size(); ++f) {
            const int count = faces.num_face_vertices[f];
            const int material = f < faces.material_ids.size() ? faces.material_ids[f] : -1;
            const std::size_t first = index;
            // Advanced before the skip test, so a skipped face still steps over its own corners.
            index += static_cast<std::size_t>(count);
            // Faces that are not triangles, or whose corners run past the index list, are dropped
            // without a note.
            if (count != 3 || index > faces.indices.size()) continue;
            auto [it, added] = part_of.try_emplace(material, parts.size());
            if (added) {
                parts.emplace_back(material, TMeshPart{});
                corners.emplace_back();
            }
            TMeshPart& part = parts[it->second].second;
            std::uint32_t tri[3];
            bool valid = true;
            // Stops at the first corner out of range; that triangle is then left out and noted.
            for (int k = 0; k < 3 && valid; ++k)
                valid = Corner(part, corners[it->second], faces.indices[first + k], tri[k]);
            if (valid)
                part.triangles.insert(part.triangles.end(), tri, tri + 3);
            else
                Note("a face names a vertex the file does not have");
        }
        for (auto& [material, part] : parts) {
            const bool known = material >= 0 && material < static_cast<int>(brushes_.size());
            // Copied, so FX_VERTEX_COLORS changes this part only; material -1 or out of range gets
            // a default brush.
            TBrush brush = known ? *brushes_[static_cast<std::size_t>(material)] : TBrush();
            if (!part.colors.empty()) brush.fx |= FX_VERTEX_COLORS;
            part.AddTo(mesh, brush);
        }
    }

  private:
    void Note(const std::string& what) {
        if (problem.empty()) problem = what;
    }

    // The part's vertex for a face corner, made on first use; false for an index
    // outside the file's lists.
    bool Corner(TMeshPart& part, std::unordered_map<CornerKey, std::uint32_t, CornerHash>& seen,
                const tinyobj::index_t& c, std::uint32_t& vertex) {
        const CornerKey key{c.vertex_index, c.texcoord_index, c.normal_index};
        if (auto it = seen.find(key); it != seen.end()) {
            vertex = it->second;
            return true;
        }
        // True when the whole tuple fits: with 9 vertex floats, i 2 needs 6+3 ≤ 9 and passes, i 3
        // fails.
        const auto in = [](int i, std::size_t size, std::size_t width) {
            return i >= 0 && static_cast<std::size_t>(i) * width + width <= size;
        };
        if (!in(c.vertex_index, a_.vertices.size(), 3)) return false;
        // -1 means absent and passes; any other negative index fails.
        if (c.texcoord_index != -1 && !in(c.texcoord_index, a_.texcoords.size(), 2)) return false;
        if (c.normal_index != -1 && !in(c.normal_index, a_.normals.size(), 3)) return false;
        vertex = static_cast<std::uint32_t>(part.VertexCount());
        seen.emplace(key, vertex);
        const auto v = static_cast<std::size_t>(c.vertex_index);
        part.coords.insert(part.coords.end(), &a_.vertices[3 * v], &a_.vertices[3 * v] + 3);
        // Colours are taken only when there is one triple per position, each given alpha 1.
        if (a_.colors.size() == a_.vertices.size()) {
            part.colors.insert(part.colors.end(), &a_.colors[3 * v], &a_.colors[3 * v] + 3);
            part.colors.push_back(1.0f);
        }
        // A corner without a normal or coordinates leaves the part without them.
        if (c.normal_index >= 0) {
            const auto n = static_cast<std::size_t>(c.normal_index);
            part.normals.insert(part.normals.end(), &a_.normals[3 * n], &a_.normals[3 * n] + 3);
        }
        // t is 0 when absent, but has_uv keeps it from being read and writes 0, 0 instead.
        const auto t = static_cast<std::size_t>(c.texcoord_index >= 0 ? c.texcoord_index : 0);
        const bool has_uv = c.texcoord_index >= 0;
        part.uv0.push_back(has_uv ? a_.texcoords[2 * t] : 0.0f);
        // V is flipped, so 0.25 in the file becomes 0.75.
        part.uv0.push_back(has_uv ? 1.0f - a_.texcoords[2 * t + 1] : 0.0f);
        return true;
    }

    const tinyobj::attrib_t& a_;
    std::vector<std::shared_ptr<TBrush>> brushes_;
};

} // namespace

// Rejects any text with a NUL byte, then looks for a line whose first non-blank characters begin a
// statement with its space: "  v 1 2 3" matches, "vertex" does not.
bool TObjLoader::LooksLikeObj(std::string_view head) {
    if (head.find('\0') != std::string_view::npos) return false;
    static const char* const statements[] = {"v ", "vt ", "vn ",     "f ",
                                             "o ", "g ",  "usemtl ", "mtllib "};
    std::size_t at = 0;
    while (at < head.size()) {
        const std::size_t end = std::min(head.find('\n', at), head.size());
        std::string_view line = head.substr(at, end - at);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        for (const char* s : statements)
            if (line.substr(0, std::strlen(s)) == s) return true;
        at = end + 1;
    }
    return false;
}

std::shared_ptr<TMesh> TObjLoader::Load(const std::string& file, TByteReader bytes,
                                        const std::shared_ptr<TEntity>& parent) {
    // Lives until the function returns, spanning both the material library reads and the texture
    // loads in MakeBrushes.
    const TModelFolder folder(FolderPart(file));
    std::istringstream text(std::string(bytes.Peek(bytes.Size())));
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    MaterialFiles material_files;
    // Triangulation on, the default vertex colour fallback off; the result and warn/err are not
    // consulted, so whatever parsed is built.
    tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &text, &material_files, true,
                     false);

    ObjLoad load(attrib);
    // Set before MakeBrushes, so a missing library outranks later texture and face notes.
    if (!material_files.missing.empty())
        load.problem = "material file " + material_files.missing + " is missing or cannot be read";
    load.MakeBrushes(materials);

    auto root = std::make_shared<TMesh>();
    root->Register("Mesh", parent);
    for (const auto& shape : shapes) {
        auto mesh = std::make_shared<TMesh>();
        mesh->Register("Mesh", root);
        mesh->name = shape.name;
        load.AddShape(*mesh, shape);
    }
    // At most one report per load, made after the whole model is built.
    if (!load.problem.empty())
        TModelReader::ReportProblem(file,
                                    "damaged obj file, loaded what could be read: " + load.problem);
    return root;
}
