#include "readers/loader_b3d.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>

#include "animation/animation_keys.h"
#include "animation/bone.h"
#include "core/flags.h"
#include "core/quaternion.h"
#include "geometry/brush.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"
#include "geometry/texture.h"
#include "platform/filesystem.h"
#include "readers/byte_reader.h"
#include "readers/chunks_b3d.h"
#include "readers/model_folder.h"

namespace {

using namespace chunks_b3d;

// Keys keep the file's key flags as read: the format's bits are the runtime's.
static_assert(int{KEY_POSITION} == TAnimationKeys::Key::POSITION &&
              int{KEY_SCALE} == TAnimationKeys::Key::SCALE &&
              int{KEY_ROTATION} == TAnimationKeys::Key::ROTATION);

constexpr int max_levels = 100;
// Real animations stay far below this; a larger count is taken for damage.
constexpr int max_frames = 100000;
// Triangles hold 16-bit vertex indices into the vertices their surface uses.
constexpr int max_surface_vertices = 65536;
// Surfaces sharing one vertex list each copy the vertices their triangles use:
// at most three per 12-byte triangle, so a file can never reach this many copied
// vertices per byte of its own. Past it the rest is refused, whatever the copying.
constexpr int64_t max_copies_per_byte = 16;
constexpr int max_coord_sets = 8;
constexpr int max_coords_per_set = 4;

// The values of the last NODE read, already in the engine's axes.
struct NodeValues {
    std::string name;
    float px = 0, py = 0, pz = 0;
    float sx = 1, sy = 1, sz = 1;
    float rx = 0, ry = 0, rz = 0;
    float qw = 1, qx = 0, qy = 0, qz = 0; // as in the file
};

std::string FolderPart(const std::string& file) {
    const auto slash = file.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

// Places a node's entity on its parent's matrix: rotation, then position, then
// the node's scale, all on top of the parent's world matrix.
void BuildNodeMatrix(TEntity& ent, const NodeValues& node) {
    TMatrix& m = ent.mat;
    TQuaternion::QuatToMat(-node.qw, node.qx, node.qy, -node.qz, m);
    m.grid[3][0] = node.px, m.grid[3][1] = node.py, m.grid[3][2] = node.pz;
    m.Scale(node.sx, node.sy, node.sz);
    if (auto parent = ent.parent.lock()) {
        TMatrix world = parent->mat;
        world.Multiply(m);
        m = world;
    }
}

// Inserts (bone, weight) into a vertex's four pairs, kept heaviest first; a
// weight equal to a stored one goes after it. The surface's pairs are made at its
// first weight: a surface no bone weighs keeps none.
void AddBoneWeight(TSurface& s, std::size_t k, int bone, float weight) {
    std::array<std::vector<int>*, 4> bones = {&s.vert_bone1_no, &s.vert_bone2_no, &s.vert_bone3_no,
                                              &s.vert_bone4_no};
    std::array<std::vector<float>*, 4> weights = {&s.vert_weight1, &s.vert_weight2, &s.vert_weight3,
                                                  &s.vert_weight4};
    if (bones[0]->empty()) {
        const auto slots = static_cast<std::size_t>(s.no_verts) + 1;
        for (auto* numbers : bones)
            numbers->assign(slots, 0);
        for (auto* values : weights)
            values->assign(slots, 0.0f);
    }
    int slot = 0;
    while (slot < 4 && !(weight > (*weights[slot])[k]))
        ++slot;
    if (slot == 4) return;
    for (int i = 3; i > slot; --i) {
        (*bones[i])[k] = (*bones[i - 1])[k];
        (*weights[i])[k] = (*weights[i - 1])[k];
    }
    (*bones[slot])[k] = bone;
    (*weights[slot])[k] = weight;
}

// The normal, colour (red, green and blue in 0..255) and texture coordinates a
// vertex gives; one that gives none has those read last in the file.
struct VertexState {
    std::array<float, 3> normal{};
    std::array<float, 4> colour{};
    std::array<float, 3> uvw{};
};

// A vertex list. Its entries stay in the file's bytes and are decoded as surfaces
// copy them, so the list is never held twice.
struct VertexList {
    int start = 0; // byte of the first entry
    int entry = 0; // bytes an entry takes
    int count = 0;
    int flags = 0, sets = 0, per_set = 0;
    VertexState before; // as the list begins
};

// A vertex as surfaces store it: position and normal with z negated, colour in 0..1.
struct VertexValues {
    std::array<float, 3> coords{}, normal{};
    std::array<float, 4> colour{};
    std::array<float, 2> tex0{}, tex1{};
};

// The file's vertices a surface holds, in file order: the run first ..
// first + count - 1 where its triangles use every vertex of their span, otherwise
// the sorted list of those they use.
struct SurfaceVertices {
    int first = 0, count = 0;
    std::vector<int> listed; // empty for a whole run

    // The surface's number for a vertex of the file, or -1 where it has none.
    int Local(int file) const {
        if (listed.empty()) return file >= first && file - first < count ? file - first : -1;
        const auto it = std::lower_bound(listed.begin(), listed.end(), file);
        return it != listed.end() && *it == file ? static_cast<int>(it - listed.begin()) : -1;
    }
};

// The deformed copy of a surface that animation writes into: its positions, and
// (once a bone weighs one of its vertices) four bone weights per vertex.
std::shared_ptr<TSurface> AnimationSurface(const TSurface& surf) {
    auto anim = std::make_shared<TSurface>();
    anim->no_verts = surf.no_verts;
    anim->vert_coords = surf.vert_coords;
    anim->vert_array_size = surf.vert_array_size;
    anim->vmin = surf.vmin;
    anim->vmax = surf.vmax;
    return anim;
}

// One call of LoadAnimB3D: walks the chunks front to back. Entries of a chunk run
// until the next known tag, the chunk's end or the file's end; bytes that start
// no known tag are passed one at a time. The first fault found stops the walk,
// keeping what was built before it.
class B3DLoad {
  public:
    B3DLoad(const std::string& file, TByteReader bytes, const std::shared_ptr<TEntity>& parent)
        : file_(file), in_(std::move(bytes)), load_parent_(parent) {}

    std::shared_ptr<TEntity> Run() {
        ReadHeader();
        try {
            while (!stopped_ && !in_.AtEnd())
                Step();
            Finish();
        } catch (const std::bad_alloc&) {
            Damage("the model needs more memory than there is");
        }
        if (!problem_.empty())
            ReportFileProblem(file_,
                              std::string("damaged b3d file, ") +
                                  (root_ ? "loaded what could be read: " : "nothing was loaded: ") +
                                  problem_);
        else if (!root_)
            ReportFileProblem(file_, "b3d file with no node: nothing to load");
        return root_;
    }

  private:
    void ReadHeader() {
        const std::string_view tag = TModel::ReadTag(in_);
        in_.Skip(4);
        const int length = in_.ReadInt();
        const int version = in_.ReadInt();
        if (tag != FILE_TAG) throw VantorError("Invalid b3d file", file_);
        // Without its length and version the file is no b3d file either.
        if (in_.Size() < 12) {
            ReportFileProblem(file_,
                              "damaged b3d file, cut short inside its header: nothing was loaded");
            throw VantorError("Invalid b3d file", file_);
        }
        if (version / 100 > 0) throw VantorError("Invalid b3d file version", file_);
        // A file cut at a chunk edge reads as whole chunks: only this length tells.
        if (length < 0 || int64_t{8} + length > in_.Size())
            Note("the file is shorter than its header says");
    }

    // A fault seen: the first is kept for the report and the walk stops.
    void Damage(const std::string& what) {
        if (problem_.empty()) problem_ = what + " at byte " + std::to_string(in_.Pos());
        stopped_ = true;
    }
    void Note(const std::string& what) {
        if (problem_.empty()) problem_ = what;
    }

    // Whether n more bytes of the chunk are there to read.
    bool Need(int64_t n, const char* what) {
        if (n <= chunk_end_ - in_.Pos()) return true;
        Damage(what);
        return false;
    }
    bool NeedEntry(int64_t n) { return Need(n, "an entry runs past the end of its chunk"); }
    bool NeedFixedPart(int n) { return Need(n, "a chunk is too short for its fields"); }

    // The next tag, or none once the walk has stopped.
    std::string NextTag() const {
        return stopped_ ? std::string() : std::string(TModel::ReadTag(in_));
    }
    bool MoreEntries() const {
        return !stopped_ && in_.Pos() < chunk_end_ && !TModel::NewTag(TModel::ReadTag(in_));
    }

    void Step() {
        const std::string_view tag = TModel::ReadTag(in_);
        if (!TModel::NewTag(tag)) {
            tag_.clear();
            in_.Skip(1);
            return;
        }
        prev_tag_ = tag_;
        tag_ = tag;
        if (!ReadChunkHeader()) return;
        if (tag_ == NODE) EnterNode();
        if (stopped_) return;
        Dispatch();
    }

    // Reads tag and length and checks that the chunk lies within the chunk that
    // holds it and within the file.
    bool ReadChunkHeader() {
        const int start = in_.Pos();
        if (in_.Left() < 8) {
            Damage("a chunk header is cut short");
            return false;
        }
        in_.Skip(4);
        const int64_t length = in_.ReadInt();
        const int64_t end = in_.Pos() + length;
        while (!open_ends_.empty() && open_ends_.back() <= start)
            open_ends_.pop_back();
        if (length < 0) {
            Damage("a chunk has a negative length");
        } else if (end > in_.Size()) {
            Damage("a " + tag_ + " chunk runs past the end of the file");
        } else if (!open_ends_.empty() && end > open_ends_.back()) {
            Damage("a " + tag_ + " chunk runs past the chunk that holds it");
        }
        if (stopped_) return false;
        chunk_end_ = static_cast<int>(end);
        if (tag_ == NODE || tag_ == MESH) open_ends_.push_back(chunk_end_);
        return true;
    }

    // A node inside the one before it (by position) is one level deeper; one that
    // starts after the end of a node leaves that node's level.
    void EnterNode() {
        const int before = level_;
        ++level_;
        while (level_ > 0 && in_.Pos() - node_end_[level_ - 1] >= 8)
            --level_;
        if (level_ >= max_levels) {
            Damage("nodes are nested deeper than 100 levels");
            return;
        }
        node_end_[level_] = chunk_end_;
        if (level_ > before) {
            parent_ = level_ > 0 ? last_ : nullptr;
        } else if (level_ < before) {
            parent_ = EntityAtLevel(level_);
        }
    }

    // The parent for a node at level: the root's last child, its last child, and
    // so on; the walk stops at the deepest entity there is.
    std::shared_ptr<TEntity> EntityAtLevel(int level) const {
        if (level == 0) return nullptr;
        auto ent = root_;
        for (int step = 1; step < level && ent; ++step) {
            auto child = ent->GetChild(ent->CountChildren());
            if (!child) break;
            ent = child;
        }
        return ent;
    }

    void Dispatch() {
        if (tag_ == TEXS) return ReadTextures();
        if (tag_ == BRUS) return ReadBrushes();
        if (tag_ == NODE) return ReadNode();
        if (tag_ == MESH) return ReadMesh();
        if (tag_ == VRTS) return ReadVertices();
        if (tag_ == TRIS) return ReadTriangles();
        if (tag_ == ANIM) return ReadAnim();
        if (tag_ == BONE) return ReadBone();
        if (tag_ == KEYS) return ReadKeys();
    }

    bool ReadName(std::string& name) {
        if (TModel::b3dReadString(in_, chunk_end_, name)) return true;
        Damage("a name runs past the end of its chunk");
        return false;
    }

    void ReadTextures() {
        while (MoreEntries()) {
            std::string name;
            if (!ReadName(name) || !NeedEntry(28)) return;
            int flags = in_.ReadInt();
            auto tex = std::make_shared<TTexture>();
            tex->blend = in_.ReadInt();
            tex->u_pos = in_.ReadFloat();
            tex->v_pos = in_.ReadFloat();
            tex->u_scale = in_.ReadFloat();
            tex->v_scale = in_.ReadFloat();
            tex->angle = static_cast<float>(in_.ReadFloat() * 57.29577951308232);
            tex->coords = (flags & TEXS_SECOND_COORDS) ? 1 : 0;
            flags &= ~TEXS_SECOND_COORDS;
            textures_.push_back(TTexture::LoadTexture(name, flags, tex));
        }
    }

    // Layers past a brush's eight are read and dropped.
    void ReadBrushes() {
        if (!NeedFixedPart(4)) return;
        const int layers = in_.ReadInt();
        if (layers < 0) return Damage("a brush chunk has a negative texture count");
        while (MoreEntries()) {
            std::string name;
            if (!ReadName(name) || !NeedEntry(28 + int64_t{4} * layers)) return;
            auto brush = TBrush::CreateBrush(255, 255, 255);
            brush->no_texs = std::min(layers, TBrush::max_layers);
            brush->name = name;
            brush->red = in_.ReadFloat();
            brush->green = in_.ReadFloat();
            brush->blue = in_.ReadFloat();
            brush->alpha = in_.ReadFloat();
            brush->shine = in_.ReadFloat();
            brush->blend = in_.ReadInt();
            brush->fx = in_.ReadInt();
            for (int i = 0; i < layers; ++i) {
                const int index = in_.ReadInt();
                if (index >= static_cast<int>(textures_.size()))
                    return Damage("a brush names a texture the file does not have");
                if (i < TBrush::max_layers && index >= 0)
                    brush->tex[static_cast<std::size_t>(i)] =
                        textures_[static_cast<std::size_t>(index)];
            }
            brushes_.push_back(brush);
        }
    }

    void ReadNode() {
        if (!ReadName(node_.name) || !NeedFixedPart(40)) return;
        node_.px = in_.ReadFloat(), node_.py = in_.ReadFloat(), node_.pz = -in_.ReadFloat();
        node_.sx = in_.ReadFloat(), node_.sy = in_.ReadFloat(), node_.sz = in_.ReadFloat();
        node_.qw = in_.ReadFloat(), node_.qx = in_.ReadFloat();
        node_.qy = in_.ReadFloat(), node_.qz = in_.ReadFloat();
        float a1 = 0, a2 = 0, a3 = 0;
        // From the rotation the node's matrix is built from, so that rebuilding the
        // matrix from the Euler angles (on any later move) keeps it.
        TQuaternion::QuatToEuler(-node_.qw, node_.qx, node_.qy, -node_.qz, a1, a2, a3);
        node_.rx = -a1, node_.ry = a2, node_.rz = a3;
        const std::string next = NextTag();
        if (next == NODE || next == ANIM) MakeMeshEntity();
    }

    void SetNodeFields(TEntity& ent) const {
        ent.name = node_.name;
        ent.px = node_.px, ent.py = node_.py, ent.pz = node_.pz;
        ent.sx = node_.sx, ent.sy = node_.sy, ent.sz = node_.sz;
        ent.rx = node_.rx, ent.ry = node_.ry, ent.rz = node_.rz;
        ent.qw = node_.qw, ent.qx = node_.qx, ent.qy = node_.qy, ent.qz = node_.qz;
    }

    // A grouping node's or a MESH chunk's entity. The root alone goes under the
    // caller's parent; the others under the parent their level gives.
    std::shared_ptr<TMesh> MakeMeshEntity() {
        auto mesh = std::make_shared<TMesh>();
        mesh->class_name = "Mesh";
        SetNodeFields(*mesh);
        mesh->EntityListAdd(TEntity::entity_list);
        last_ = mesh;
        if (!root_) {
            root_ = mesh;
            mesh->AddParent(load_parent_);
        } else if (level_ > 0) {
            mesh->AddParent(parent_);
        }
        BuildNodeMatrix(*mesh, node_);
        return mesh;
    }

    void ReadMesh() {
        if (!NeedFixedPart(4)) return;
        mesh_brush_ = in_.ReadInt();
        mesh_ = MakeMeshEntity();
        surf_vertices_.clear();
    }

    void ReadVertices() {
        if (!NeedFixedPart(12)) return;
        vertex_flags_ = in_.ReadInt();
        const int sets = in_.ReadInt();
        const int per_set = in_.ReadInt();
        if (sets < 0 || per_set < 0)
            return Damage("a vertex chunk has a negative texture coordinate count");
        // The format allows 8 sets of up to 4 coordinates; a damaged count would
        // otherwise loop over millions of empty sets for every vertex.
        if (sets > max_coord_sets || per_set > max_coords_per_set)
            return Damage("a vertex chunk has more texture coordinates than the format allows");
        const int64_t entry = 12 + ((vertex_flags_ & VRTS_NORMALS) ? 12 : 0) +
                              ((vertex_flags_ & VRTS_COLORS) ? 16 : 0) +
                              int64_t{4} * sets * per_set;
        VertexList list;
        list.start = in_.Pos();
        list.entry = static_cast<int>(entry);
        list.flags = vertex_flags_, list.sets = sets, list.per_set = per_set;
        list.before = last_read_;
        while (MoreEntries() && NeedEntry(entry)) {
            in_.Skip(list.entry);
            ++list.count;
        }
        vertices_ = list;
        if (list.count > 0) DecodeVertex(list.count - 1, last_read_);
    }

    // Vertex v of the last list, read from the file's bytes (the position comes
    // back after), on top of the values read last before it.
    VertexValues DecodeVertex(int v) {
        VertexState state = vertices_->before;
        return DecodeVertex(v, state);
    }

    // The same, leaving in state the values read last once the vertex is read.
    VertexValues DecodeVertex(int v, VertexState& state) {
        const VertexList& list = *vertices_;
        const int back = in_.Pos();
        in_.Seek(static_cast<int>(list.start + int64_t{v} * list.entry));
        VertexValues out;
        const float x = in_.ReadFloat(), y = in_.ReadFloat(), z = in_.ReadFloat();
        if (list.flags & VRTS_NORMALS)
            state.normal = {in_.ReadFloat(), in_.ReadFloat(), in_.ReadFloat()};
        if (list.flags & VRTS_COLORS) {
            const float red = in_.ReadFloat() * 255, green = in_.ReadFloat() * 255;
            const float blue = in_.ReadFloat() * 255, alpha = in_.ReadFloat();
            state.colour = {red, green, blue, alpha};
        }
        out.coords = {x, y, -z};
        out.normal = {state.normal[0], state.normal[1], -state.normal[2]};
        out.colour = {state.colour[0] / 255.0f, state.colour[1] / 255.0f, state.colour[2] / 255.0f,
                      state.colour[3]};
        for (int set = 0; set < list.sets; ++set) {
            // Coordinates past the third (w) are read and dropped.
            for (int k = 0; k < list.per_set; ++k) {
                const float value = in_.ReadFloat();
                if (k < 3) state.uvw[static_cast<std::size_t>(k)] = value;
            }
            if (set < 2) (set == 0 ? out.tex0 : out.tex1) = {state.uvw[0], state.uvw[1]};
        }
        in_.Seek(back);
        return out;
    }

    void ReadTriangles() {
        if (!NeedFixedPart(4)) return;
        const int brush = in_.ReadInt();
        if (!mesh_ || !vertices_) return Damage("triangles come before their mesh or vertices");
        if (prev_tag_ != TRIS || brush != tri_brush_) StartSurface();
        tri_brush_ = brush;
        while (MoreEntries() && NeedEntry(12)) {
            const int a = in_.ReadInt(), b = in_.ReadInt(), c = in_.ReadInt();
            if (!IsVertex(a) || !IsVertex(b) || !IsVertex(c))
                return Damage("a triangle names a vertex the vertex list does not have");
            triangles_.push_back({a, b, c});
        }
        Paint();
        if (NextTag() == TRIS) return;
        TrimSurface();
        if (!(vertex_flags_ & VRTS_NORMALS)) mesh_->UpdateNormals();
    }

    bool IsVertex(int index) const { return index >= 0 && index < vertices_->count; }

    // A new surface of the current mesh. Its triangles are gathered as the file
    // numbers them; trimming then copies in only the vertices they use.
    void StartSurface() {
        if (prev_tag_ == TRIS) TrimSurface();
        surf_ = mesh_->CreateSurface();
        surf_vertices_.emplace_back();
        surf_untrimmed_ = true;
    }

    // The surface gets the list's vertices its triangles use, in the file's
    // order, as many as its 16-bit indices reach, and its triangles renumbered
    // onto them. Surfaces interleaving over one vertex list thus copy each vertex
    // they use once, not their whole span each.
    void TrimSurface() {
        if (!surf_untrimmed_) return;
        surf_untrimmed_ = false;
        if (triangles_.empty()) return;
        SurfaceVertices used = UsedVertices();
        if (used.count > max_surface_vertices) {
            triangles_.clear();
            return Damage("a surface's triangles use more than 65536 vertices");
        }
        copied_ += used.count;
        if (copied_ > max_copies_per_byte * in_.Size()) {
            triangles_.clear();
            return Damage("the surfaces copy more vertices than a file of this size can hold");
        }
        TSurface& surf = *surf_;
        surf.vmin = used.first;
        surf.vmax = used.listed.empty() ? used.first + used.count - 1 : used.listed.back();
        surf.no_verts = used.count;
        surf.vert_array_size = surf.no_verts;
        CopyVertices(surf, used);
        surf.tri_array_size = static_cast<int>(triangles_.size()) + 1; // exact, as for vertices
        surf.ReserveTriangles(static_cast<int>(triangles_.size()));
        for (const auto& t : triangles_)
            surf.AddTriangle(used.Local(t[0]), used.Local(t[1]), used.Local(t[2]));
        triangles_.clear();
        surf_vertices_.back() = std::move(used);
    }

    // The vertices the current surface's triangles use. Marking them over their
    // span is linear where the span is no longer than a few times the corners;
    // sparser surfaces sort their corners instead, so a few triangles naming far
    // apart vertices cost no more than their own bytes.
    SurfaceVertices UsedVertices() {
        int lo = triangles_[0][0], hi = lo;
        for (const auto& t : triangles_) {
            lo = std::min({lo, t[0], t[1], t[2]});
            hi = std::max({hi, t[0], t[1], t[2]});
        }
        SurfaceVertices used;
        used.first = lo;
        const std::size_t span = static_cast<std::size_t>(hi - lo) + 1;
        if (span <= 4 * 3 * triangles_.size()) {
            marks_.assign(span, 0);
            for (const auto& t : triangles_)
                for (int v : t)
                    marks_[static_cast<std::size_t>(v - lo)] = 1;
            const auto marked = std::count(marks_.begin(), marks_.end(), 1);
            used.count = static_cast<int>(marked);
            if (static_cast<std::size_t>(marked) == span) return used; // one whole run
            used.listed.reserve(static_cast<std::size_t>(marked));
            for (std::size_t k = 0; k < span; ++k)
                if (marks_[k]) used.listed.push_back(lo + static_cast<int>(k));
            return used;
        }
        for (const auto& t : triangles_)
            used.listed.insert(used.listed.end(), t.begin(), t.end());
        std::sort(used.listed.begin(), used.listed.end());
        used.listed.erase(std::unique(used.listed.begin(), used.listed.end()), used.listed.end());
        used.listed.shrink_to_fit();
        used.count = static_cast<int>(used.listed.size());
        return used;
    }

    // The used vertices into the surface's arrays, sized exactly.
    void CopyVertices(TSurface& surf, const SurfaceVertices& used) {
        const auto count = static_cast<std::size_t>(used.count);
        surf.vert_coords.resize(3 * count);
        surf.vert_norm.resize(3 * count);
        surf.vert_col.resize(4 * count);
        surf.vert_tex_coords0.resize(2 * count);
        surf.vert_tex_coords1.resize(2 * count);
        for (std::size_t k = 0; k < count; ++k) {
            const int file =
                used.listed.empty() ? used.first + static_cast<int>(k) : used.listed[k];
            const VertexValues v = DecodeVertex(file);
            std::copy(v.coords.begin(), v.coords.end(), surf.vert_coords.begin() + 3 * k);
            std::copy(v.normal.begin(), v.normal.end(), surf.vert_norm.begin() + 3 * k);
            std::copy(v.colour.begin(), v.colour.end(), surf.vert_col.begin() + 4 * k);
            std::copy(v.tex0.begin(), v.tex0.end(), surf.vert_tex_coords0.begin() + 2 * k);
            std::copy(v.tex1.begin(), v.tex1.end(), surf.vert_tex_coords1.begin() + 2 * k);
        }
    }

    std::shared_ptr<TBrush> BrushAt(int index) {
        if (index >= 0 && index < static_cast<int>(brushes_.size()))
            return brushes_[static_cast<std::size_t>(index)];
        Damage("a mesh or triangle list names a brush the file does not have");
        return nullptr;
    }

    void Paint() {
        if (mesh_brush_ != -1) {
            if (auto brush = BrushAt(mesh_brush_)) mesh_->PaintEntity(*brush);
        }
        if (tri_brush_ != -1) {
            if (auto brush = BrushAt(tri_brush_)) surf_->PaintSurface(*brush);
        }
    }

    void ReadAnim() {
        if (!NeedFixedPart(12)) return;
        in_.ReadInt(); // flags
        const int frames = in_.ReadInt();
        in_.ReadFloat(); // frames per second
        if (frames < 0 || frames > max_frames)
            return Damage("an animation has a frame count below 0 or above 100000");
        frames_ = frames;
        if (!mesh_) return;
        mesh_->anim = 1;
        mesh_->anim_seqs_first[0] = 0;
        mesh_->anim_seqs_last[0] = frames;
        MakeAnimationSurfaces();
    }

    // Once per mesh, by its ANIM or its first bone, whichever comes first in the
    // file: bones may come before the ANIM that marks their mesh animated.
    void MakeAnimationSurfaces() {
        if (!mesh_->anim_surf_list.empty()) return;
        for (const auto& surf : *mesh_->surf_list)
            mesh_->anim_surf_list.push_back(AnimationSurface(*surf));
        skinned_.push_back(mesh_);
    }

    void ReadBone() {
        bone_ = std::make_shared<TBone>();
        bone_registered_ = false;
        ++bone_count_;
        if (mesh_) MakeAnimationSurfaces();
        while (MoreEntries() && NeedEntry(8)) {
            const int vertex = in_.ReadInt();
            const float weight = in_.ReadFloat();
            if (!vertices_ || !IsVertex(vertex))
                return Damage("a bone weights a vertex the vertex list does not have");
            WeighVertex(vertex, weight);
        }
        SetUpBone();
        if (NextTag() != KEYS) RegisterBone();
    }

    void WeighVertex(int vertex, float weight) {
        if (!mesh_) return;
        const auto& anims = mesh_->anim_surf_list;
        for (std::size_t s = 0; s < std::min(anims.size(), surf_vertices_.size()); ++s) {
            const int local = surf_vertices_[s].Local(vertex);
            if (local >= 0)
                AddBoneWeight(*anims[s], static_cast<std::size_t>(local), bone_count_, weight);
        }
    }

    void SetUpBone() {
        TBone& bone = *bone_;
        bone.class_name = "Bone";
        SetNodeFields(bone);
        bone.n_px = node_.px, bone.n_py = node_.py, bone.n_pz = node_.pz;
        bone.n_sx = node_.sx, bone.n_sy = node_.sy, bone.n_sz = node_.sz;
        bone.n_rx = node_.rx, bone.n_ry = node_.ry, bone.n_rz = node_.rz;
        bone.n_qw = node_.qw, bone.n_qx = node_.qx, bone.n_qy = node_.qy, bone.n_qz = node_.qz;
        bone.keys = std::make_shared<TAnimationKeys>(frames_);
        bones_made_.push_back(bone_);
        // A transition before the first pose starts from the rest pose.
        bone.kx = bone.n_px, bone.ky = bone.n_py, bone.kz = bone.n_pz;
        bone.kqw = -bone.n_qw, bone.kqx = bone.n_qx, bone.kqy = bone.n_qy, bone.kqz = -bone.n_qz;
        if (!root_) root_ = bone_;
        if (level_ > 0) bone.AddParent(parent_);
        // The rest pose in skeleton space for skinning, and in the world for
        // everything else, as the first pose at rest would place it.
        bone.Place(bone.n_px, bone.n_py, bone.n_pz, -bone.n_qw, bone.n_qx, bone.n_qy, -bone.n_qz);
        bone.TakeAsRest();
    }

    // Keys go to the bone read last, whichever node they sit in.
    void ReadKeys() {
        if (!NeedFixedPart(4)) return;
        const int flags = in_.ReadInt();
        const int64_t entry = 4 + ((flags & KEY_POSITION) ? 12 : 0) +
                              ((flags & KEY_SCALE) ? 12 : 0) + ((flags & KEY_ROTATION) ? 16 : 0);
        while (MoreEntries() && NeedEntry(entry)) {
            const int frame = in_.ReadInt();
            std::array<float, 10> v{};
            const int count = static_cast<int>((entry - 4) / 4);
            for (int k = 0; k < count; ++k)
                v[static_cast<std::size_t>(k)] = in_.ReadFloat();
            if (bone_ && !StoreKey(flags, frame, v)) return;
        }
        if (bone_ && NextTag() != KEYS) RegisterBone();
    }

    // Frames past the animation's count are kept (exporters number keys from 1 to
    // the count + 1); the animation grows to cover them when the load ends.
    bool StoreKey(int flags, int frame, const std::array<float, 10>& v) {
        if (frame < 0) {
            Damage("a key names a frame below 0");
            return false;
        }
        if (flags == 0) return true; // names nothing
        TAnimationKeys::Key key;
        key.frame = frame;
        key.flags = flags;
        std::size_t k = 0;
        if (flags & KEY_POSITION) {
            key.px = v[k], key.py = v[k + 1], key.pz = -v[k + 2];
            k += 3;
        }
        if (flags & KEY_SCALE) {
            key.sx = v[k], key.sy = v[k + 1], key.sz = v[k + 2];
            k += 3;
        }
        if (flags & KEY_ROTATION)
            key.qw = -v[k], key.qx = v[k + 1], key.qy = v[k + 2], key.qz = -v[k + 3];
        bone_->keys->Add(key);
        return true;
    }

    // Once per bone, even when later keys of a node without a bone name it again.
    void RegisterBone() {
        if (bone_registered_) return;
        bone_registered_ = true;
        bone_->EntityListAdd(TEntity::entity_list);
        if (mesh_) {
            auto& bones = mesh_->bones;
            if (static_cast<int>(bones.size()) < bone_count_)
                bones.resize(static_cast<std::size_t>(bone_count_));
            bones[static_cast<std::size_t>(bone_count_ - 1)] = bone_;
        }
        last_ = bone_;
    }

    // After a fault, what was half done is finished as the end of its chunk would.
    // Then every bone's keys are sorted, and each animation runs at least to its
    // last key.
    void Finish() {
        if (stopped_) {
            if (surf_untrimmed_) {
                TrimSurface();
                if (!(vertex_flags_ & VRTS_NORMALS)) mesh_->UpdateNormals();
            }
            if (bone_ && bone_->keys && !bone_registered_) RegisterBone();
        }
        for (const auto& bone : bones_made_)
            bone->keys->Settle();
        for (const auto& mesh : skinned_)
            CoverKeys(*mesh);
    }

    void CoverKeys(TMesh& mesh) {
        int last_key = 0;
        for (const auto& ent : mesh.bones)
            if (auto* bone = dynamic_cast<TBone*>(ent.get()); bone && !bone->keys->keys.empty())
                last_key = std::max(last_key, bone->keys->keys.back().frame);
        if (mesh.anim == 0 || last_key <= mesh.anim_seqs_last[0]) return;
        ReportFileProblem(file_, "keys run past the animation's " +
                                     std::to_string(mesh.anim_seqs_last[0]) +
                                     " frames; it now runs to frame " + std::to_string(last_key));
        mesh.anim_seqs_last[0] = last_key;
    }

    const std::string& file_;
    TByteReader in_;
    std::shared_ptr<TEntity> load_parent_;
    std::string problem_;
    bool stopped_ = false;

    std::string tag_, prev_tag_;
    int chunk_end_ = 0;
    std::vector<int> open_ends_; // ends of the NODE and MESH chunks around the position

    std::vector<std::shared_ptr<TTexture>> textures_;
    std::vector<std::shared_ptr<TBrush>> brushes_;

    int level_ = -1;
    std::array<int, max_levels> node_end_{};
    std::shared_ptr<TEntity> root_, parent_, last_;
    NodeValues node_;

    std::shared_ptr<TMesh> mesh_;
    int mesh_brush_ = -1;
    std::optional<VertexList> vertices_; // the last vertex list
    VertexState last_read_;              // the values vertices read last give the next
    int vertex_flags_ = 0;
    std::shared_ptr<TSurface> surf_;
    bool surf_untrimmed_ = false;
    std::vector<std::array<int, 3>> triangles_;  // the current surface's, as the file numbers them
    std::vector<SurfaceVertices> surf_vertices_; // the current mesh's, surface by surface
    std::vector<char> marks_;                    // scratch: the vertices a surface uses
    int64_t copied_ = 0;                         // vertices copied into surfaces so far
    int tri_brush_ = 0;

    std::shared_ptr<TBone> bone_;
    std::vector<std::shared_ptr<TBone>> bones_made_;
    std::vector<std::shared_ptr<TMesh>> skinned_; // meshes given animation surfaces
    bool bone_registered_ = false;
    int bone_count_ = 0;
    int frames_ = 0;
};

} // namespace

std::shared_ptr<TMesh> TModel::LoadAnimB3D(const std::string& file,
                                           const std::shared_ptr<TEntity>& parent) {
    auto bytes = TByteReader::Load(file);
    if (!bytes) throw VantorError("File not found", file);
    return LoadAnimB3D(file, std::move(*bytes), parent);
}

std::shared_ptr<TMesh> TModel::LoadAnimB3D(const std::string& file, TByteReader bytes,
                                           const std::shared_ptr<TEntity>& parent) {
    const TModelFolder folder(FolderPart(file));
    B3DLoad load(file, std::move(bytes), parent);
    return std::dynamic_pointer_cast<TMesh>(load.Run());
}

std::shared_ptr<TEntity> TModel::LoadB3DHierarchy(const std::string& file) {
    auto bytes = TByteReader::Load(file);
    if (!bytes) throw VantorError("File not found", file);
    const TModelFolder folder(FolderPart(file));
    B3DLoad load(file, std::move(*bytes), nullptr);
    return load.Run();
}

void TModel::TrimVerts(TSurface& surf) {
    if (surf.no_tris < 1) return;
    const int lo = surf.vmin, hi = surf.vmax;
    auto keep = [lo, hi](std::vector<float>& values, int per_vertex) {
        values.resize(std::max(values.size(), static_cast<std::size_t>(hi + 1) * per_vertex));
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(hi + 1) * per_vertex,
                     values.end());
        values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(lo) * per_vertex);
        values.shrink_to_fit();
    };
    keep(surf.vert_coords, 3);
    keep(surf.vert_norm, 3);
    keep(surf.vert_col, 4);
    keep(surf.vert_tex_coords0, 2);
    keep(surf.vert_tex_coords1, 2);

    std::vector<std::array<int, 3>> triangles;
    for (int t = 0; t < surf.no_tris; ++t)
        triangles.push_back({surf.TriangleVertex(t, 0) - lo, surf.TriangleVertex(t, 1) - lo,
                             surf.TriangleVertex(t, 2) - lo});
    surf.ClearSurface(0, 1);
    for (const auto& t : triangles)
        surf.AddTriangle(t[0], t[1], t[2]);
    surf.no_verts = hi - lo + 1;
    surf.vert_array_size = surf.no_verts;
}

bool TModel::b3dReadString(TByteReader& in, int end, std::string& text) {
    text.clear();
    const int limit = std::min(end, in.Size()) - in.Pos();
    for (int i = 0; i < limit; ++i) {
        const char byte = static_cast<char>(in.PeekByte(i));
        if (byte == '\0') {
            in.Skip(i + 1);
            return true;
        }
        text.push_back(byte);
    }
    return false;
}

std::string_view TModel::ReadTag(const TByteReader& in) { return in.Peek(4); }

int TModel::NewTag(std::string_view tag) {
    // Asked before every entry of every list, so the tags compare as 32-bit words.
    if (tag.size() != 4) return 0;
    auto word = [](std::string_view t) {
        std::uint32_t w;
        std::memcpy(&w, t.data(), sizeof w);
        return w;
    };
    const std::uint32_t w = word(tag);
    return std::any_of(known.begin(), known.end(), [&](std::string_view k) { return word(k) == w; })
               ? 1
               : 0;
}
