/*
 * Reads Wavefront OBJ text into a root mesh with one child mesh per shape, each split into
 * surfaces by material. Load first checks the text with LooksLikeObj, then lets tinyobjloader
 * parse it with a MaterialFiles reader, builds brushes from the materials, and passes each shape
 * through one ObjLoad. ObjLoad groups a shape's faces by material, triangulates them and shares a
 * vertex between equal corners. ObjLoad keeps only the first problem it meets, and Load reports it
 * once, after every shape is built. A file whose shapes give no triangles returns nothing.
 */
#include "readers/loader_obj.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "core/flags.h"
#include "geometry/brush.h"
#include "geometry/mesh.h"
#include "geometry/texture.h"
#include "platform/filesystem.h"
#include "readers/mesh_part.h"
#include "readers/model_folder.h"
#include "readers/polygon_triangulation.h"

namespace {

// The folder part of a path, cut at its last slash or backslash: "models\\car.obj" gives "models",
// and a bare "car.obj" gives an empty string.
std::string FolderPart(const std::string& file) {
    const auto slash = file.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

// Material files resolve beside the model (the current folder while it loads);
// one that cannot be read leaves its name in missing.
class MaterialFiles : public tinyobj::MaterialReader {
  public:
    // Only the first unreadable material file is kept, so Load's report names a single one.
    std::string missing;

    bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* names, std::string* warn,
                    std::string* err) override {
        std::ifstream in(name, std::ios::binary);
        if (!in) {
            if (missing.empty()) missing = name;
            return false;
        }
        tinyobj::LoadMtl(names, materials, &in, warn, err);
        return true;
    }
};

// A face corner's three indices, the key under which equal corners share a vertex.
struct CornerKey {
    // Indices as the parser gives them, with -1 for an absent texture coordinate or normal, so a
    // corner with a normal and one without it are different keys.
    int v, t, n;
    bool operator==(const CornerKey& o) const { return v == o.v && t == o.t && n == o.n; }
};
struct CornerHash {
    // Packs the three indices into one 64-bit value by shifting; keys that land on the same hash
    // are still told apart by operator==.
    std::size_t operator()(const CornerKey& k) const {
        return std::hash<long long>()((static_cast<long long>(k.v) << 32) ^
                                      (static_cast<long long>(k.t) << 16) ^ k.n);
    }
};

// Builds surfaces from the parsed attribute lists, which it only references, so the attrib must
// outlive it; MakeBrushes must run before AddShape so that a material id can index brushes_.
class ObjLoad {
  public:
    explicit ObjLoad(const tinyobj::attrib_t& attrib) : a_(attrib) {}

    // The first problem met, kept for Load's single report line; later notes never replace it.
    std::string problem;

    // One brush per material; a texture that cannot be loaded is reported.
    void MakeBrushes(const std::vector<tinyobj::material_t>& materials) {
        // Brushes are pushed in material order, so brushes_[i] belongs to material id i.
        for (const auto& m : materials) {
            auto brush = std::make_shared<TBrush>();
            brush->name = m.name;
            brush->red = m.diffuse[0], brush->green = m.diffuse[1], brush->blue = m.diffuse[2];
            brush->alpha = m.dissolve;
            // Shininess is scaled down by 1000 and capped: 250 gives 0.25, and 2000 gives 1.
            brush->shine = std::min(m.shininess / 1000.0f, 1.0f);
            if (brush->alpha < 1.0f) brush->blend = BLEND_ALPHA;
            if (!m.diffuse_texname.empty()) {
                // An alpha texture name only adds TEX_ALPHA to the diffuse image's flags; no
                // separate alpha image is loaded.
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
            brushes_.push_back(brush);
        }
    }

    void AddShape(TMesh& mesh, const tinyobj::shape_t& shape) {
        const auto& faces = shape.mesh;
        // part_of maps a material id to its index in parts, and corners holds each part's corner
        // map at that same index.
        std::unordered_map<int, std::size_t> part_of; // material id to part
        std::vector<std::pair<int, TMeshPart>> parts;
        std::vector<std::unordered_map<CornerKey, std::uint32_t, CornerHash>> corners;
        std::size_t index = 0;
        for (std::size_t f = 0; f < faces.num_face_vertices.size(); ++f) {
            const std::size_t count = faces.num_face_vertices[f];
            // A face beyond the end of material_ids gets -1, meaning no material.
            const int material = f < faces.material_ids.size() ? faces.material_ids[f] : -1;
            const std::size_t first = index;
            // index moves on before the checks, so a skipped face still leaves later faces at
            // their own corners: with counts 2 then 3, the first face covers indices 0 and 1 and
            // is dropped, and the second starts at 2.
            index += count;
            // A face with fewer than three corners, or one that runs past the index list, is
            // dropped without a note.
            if (count < 3 || index > faces.indices.size()) continue;
            const auto face = faces.indices.begin() + static_cast<std::ptrdiff_t>(first);
            if (!std::all_of(face, face + static_cast<std::ptrdiff_t>(count),
                             [&](const tinyobj::index_t& c) { return Known(c); })) {
                Note("a face names a vertex the file does not have");
                continue;
            }
            // Parts are made in the order their material is first used in the shape.
            auto [it, added] = part_of.try_emplace(material, parts.size());
            if (added) {
                parts.emplace_back(material, TMeshPart{});
                corners.emplace_back();
            }
            AddFace(parts[it->second].second, corners[it->second], face, count);
        }
        for (auto& [material, part] : parts) {
            const bool known = material >= 0 && material < static_cast<int>(brushes_.size());
            // The brush is copied so that the vertex colour flag below marks only this surface; an
            // id of -1 or one beyond the materials gets a default brush.
            TBrush brush = known ? *brushes_[static_cast<std::size_t>(material)] : TBrush();
            if (!part.colors.empty()) brush.fx |= FX_VERTEX_COLORS;
            part.AddTo(mesh, brush);
        }
    }

  private:
    void Note(const std::string& what) {
        if (problem.empty()) problem = what;
    }

    // Whether a face corner's indices are all inside the file's lists.
    bool Known(const tinyobj::index_t& c) const {
        const auto in = [](int i, std::size_t size, std::size_t width) {
            // Checks that the whole tuple fits: index 2 of width 3 in 9 floats needs 2*3+3 = 9 <=
            // 9 and passes, while index 3 needs 12 and fails.
            return i >= 0 && static_cast<std::size_t>(i) * width + width <= size;
        };
        // A position index is required; texcoord and normal may be -1 for absent, and any other
        // negative value rejects the corner.
        return in(c.vertex_index, a_.vertices.size(), 3) &&
               (c.texcoord_index == -1 || in(c.texcoord_index, a_.texcoords.size(), 2)) &&
               (c.normal_index == -1 || in(c.normal_index, a_.normals.size(), 3));
    }

    // A face of count known corners, cut into triangles that cover its outline.
    void AddFace(TMeshPart& part, std::unordered_map<CornerKey, std::uint32_t, CornerHash>& seen,
                 std::vector<tinyobj::index_t>::const_iterator face, std::size_t count) {
        // Positions go to the triangulator in face order, so the indices in its triangles point at
        // the face's corners too.
        std::vector<std::array<float, 3>> positions(count);
        for (std::size_t k = 0; k < count; ++k) {
            const auto v =
                static_cast<std::size_t>(face[static_cast<std::ptrdiff_t>(k)].vertex_index);
            std::copy_n(&a_.vertices[3 * v], 3, positions[k].begin());
        }
        for (const auto& triangle : TriangulatePolygon(positions))
            for (int k : triangle)
                part.triangles.push_back(Corner(part, seen, face[k]));
    }

    // The part's vertex for a known face corner, made on first use.
    std::uint32_t Corner(TMeshPart& part,
                         std::unordered_map<CornerKey, std::uint32_t, CornerHash>& seen,
                         const tinyobj::index_t& c) {
        const CornerKey key{c.vertex_index, c.texcoord_index, c.normal_index};
        // Equal index triples within one part reuse a vertex; the same corner in another
        // material's part gets a vertex of its own.
        if (auto it = seen.find(key); it != seen.end()) return it->second;
        const auto vertex = static_cast<std::uint32_t>(part.VertexCount());
        seen.emplace(key, vertex);
        const auto v = static_cast<std::size_t>(c.vertex_index);
        part.coords.insert(part.coords.end(), &a_.vertices[3 * v], &a_.vertices[3 * v] + 3);
        // Colours are taken only when there are as many colour values as position values, and are
        // stored as RGBA with alpha 1.
        if (a_.colors.size() == a_.vertices.size()) {
            part.colors.insert(part.colors.end(), &a_.colors[3 * v], &a_.colors[3 * v] + 3);
            part.colors.push_back(1.0f);
        }
        // A corner without a normal or coordinates leaves the part without them.
        if (c.normal_index >= 0) {
            const auto n = static_cast<std::size_t>(c.normal_index);
            part.normals.insert(part.normals.end(), &a_.normals[3 * n], &a_.normals[3 * n] + 3);
        }
        // t falls back to 0 only to keep the index usable; has_uv decides what is written.
        const auto t = static_cast<std::size_t>(c.texcoord_index >= 0 ? c.texcoord_index : 0);
        const bool has_uv = c.texcoord_index >= 0;
        // Each vertex gets two uv0 values, keeping one pair per coordinate triple; V is flipped,
        // so vt 0.2 0.7 becomes (0.2, 0.3), and a corner without one gets (0, 0).
        part.uv0.push_back(has_uv ? a_.texcoords[2 * t] : 0.0f);
        part.uv0.push_back(has_uv ? 1.0f - a_.texcoords[2 * t + 1] : 0.0f);
        return vertex;
    }

    const tinyobj::attrib_t& a_;
    std::vector<std::shared_ptr<TBrush>> brushes_;
};

} // namespace

bool TObjLoader::LooksLikeObj(std::string_view head) {
    // Any NUL byte marks the data as binary and rejects it at once.
    if (head.find('\0') != std::string_view::npos) return false;
    static const char* const statements[] = {"v ", "vt ", "vn ",     "f ",
                                             "o ", "g ",  "usemtl ", "mtllib "};
    std::size_t at = 0;
    while (at < head.size()) {
        // A last line without a newline ends at the text's end; at then passes the size and the
        // loop stops.
        const std::size_t end = std::min(head.find('\n', at), head.size());
        std::string_view line = head.substr(at, end - at);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        // One recognised statement on any line is enough: "# x\nv 1 2 3" passes, while text of
        // only comments or blank lines does not.
        for (const char* s : statements)
            if (line.substr(0, std::strlen(s)) == s) return true;
        at = end + 1;
    }
    return false;
}

std::shared_ptr<TMesh> TObjLoader::Load(const std::string& file, TByteReader bytes,
                                        const std::shared_ptr<TEntity>& parent) {
    // The whole file is checked, not just its head, before tinyobjloader is given a copy of it.
    const std::string_view content = bytes.Peek(bytes.Size());
    if (!LooksLikeObj(content)) {
        ReportFileProblem(file, "not an OBJ file");
        return nullptr;
    }
    // Lives until Load returns, so it spans both the parse and the texture loads in MakeBrushes.
    const TModelFolder folder(FolderPart(file));
    std::istringstream text{std::string(content)};
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    MaterialFiles material_files;
    // Faces come whole: the loader's own cutting covers concave outlines.
    tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &text, &material_files, false,
                     false);

    ObjLoad load(attrib);
    // Set before MakeBrushes so that a missing material file, rather than a texture named inside
    // it, is the problem reported.
    if (!material_files.missing.empty())
        load.problem = "material file " + material_files.missing + " is missing or cannot be read";
    load.MakeBrushes(materials);

    // The root is registered under parent first, and each shape's mesh under the root, named after
    // the shape.
    auto root = std::make_shared<TMesh>();
    root->Register("Mesh", parent);
    int triangles = 0;
    for (const auto& shape : shapes) {
        auto mesh = std::make_shared<TMesh>();
        mesh->Register("Mesh", root);
        mesh->name = shape.name;
        load.AddShape(*mesh, shape);
        triangles += mesh->CountTriangles();
    }
    // The triangle total over all shapes decides: with none, the root is freed and nothing is
    // returned, and the first problem is added to the report.
    if (triangles == 0) {
        root->FreeEntity();
        ReportFileProblem(file, "OBJ file with no faces" +
                                    (load.problem.empty() ? std::string() : ": " + load.problem));
        return nullptr;
    }
    if (!load.problem.empty())
        ReportFileProblem(file, "damaged obj file, loaded what could be read: " + load.problem);
    return root;
}
