#include "readers/loader_gltf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "animation/animation_keys.h"
#include "animation/bone.h"
#include "core/degrees.h"
#include "core/flags.h"
#include "core/quaternion.h"
#include "geometry/brush.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"
#include "geometry/texture.h"
#include "platform/filesystem.h"
#include "readers/gltf_document.h"
#include "readers/mesh_part.h"
#include "readers/model_folder.h"

namespace {

using Doc = TGltfDocument;
using Key = TAnimationKeys::Key;
using Vec3 = std::array<float, 3>;
using Quat = std::array<float, 4>; // x, y, z, w as glTF stores them

// Affine 4 x 4 matrix, column-major as glTF writes it: m[column * 4 + row]. The
// same layout is TMatrix's grid[row][column] in its row-vector convention.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }

    Mat4 operator*(const Mat4& b) const {
        Mat4 c;
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k) {
                float sum = 0;
                for (int j = 0; j < 4; ++j)
                    sum += at(r, j) * b.at(j, k);
                c.at(r, k) = sum;
            }
        return c;
    }

    static Mat4 FromTRS(const Vec3& t, const Quat& q, const Vec3& s) {
        const float x = q[0], y = q[1], z = q[2], w = q[3];
        Mat4 a;
        a.at(0, 0) = (1 - 2 * (y * y + z * z)) * s[0];
        a.at(1, 0) = 2 * (x * y + z * w) * s[0];
        a.at(2, 0) = 2 * (x * z - y * w) * s[0];
        a.at(0, 1) = 2 * (x * y - z * w) * s[1];
        a.at(1, 1) = (1 - 2 * (x * x + z * z)) * s[1];
        a.at(2, 1) = 2 * (y * z + x * w) * s[1];
        a.at(0, 2) = 2 * (x * z + y * w) * s[2];
        a.at(1, 2) = 2 * (y * z - x * w) * s[2];
        a.at(2, 2) = (1 - 2 * (x * x + y * y)) * s[2];
        a.at(0, 3) = t[0], a.at(1, 3) = t[1], a.at(2, 3) = t[2];
        return a;
    }

    // The inverse of the affine part; the identity for a singular matrix.
    Mat4 Inverse() const {
        const float a = at(0, 0), b = at(0, 1), c = at(0, 2);
        const float d = at(1, 0), e = at(1, 1), f = at(1, 2);
        const float g = at(2, 0), h = at(2, 1), i = at(2, 2);
        const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
        Mat4 inv;
        if (!(std::fabs(det) > 1e-20f)) return inv;
        const float k = 1 / det;
        inv.at(0, 0) = (e * i - f * h) * k, inv.at(0, 1) = (c * h - b * i) * k;
        inv.at(0, 2) = (b * f - c * e) * k, inv.at(1, 0) = (f * g - d * i) * k;
        inv.at(1, 1) = (a * i - c * g) * k, inv.at(1, 2) = (c * d - a * f) * k;
        inv.at(2, 0) = (d * h - e * g) * k, inv.at(2, 1) = (b * g - a * h) * k;
        inv.at(2, 2) = (a * e - b * d) * k;
        for (int r = 0; r < 3; ++r)
            inv.at(r, 3) =
                -(inv.at(r, 0) * at(0, 3) + inv.at(r, 1) * at(1, 3) + inv.at(r, 2) * at(2, 3));
        return inv;
    }

    // Translation, rotation and scale; a mirroring matrix gets a negative x scale.
    void Decompose(Vec3& t, Quat& q, Vec3& s) const {
        t = {at(0, 3), at(1, 3), at(2, 3)};
        float r[3][3];
        for (int c = 0; c < 3; ++c) {
            s[static_cast<std::size_t>(c)] =
                std::sqrt(at(0, c) * at(0, c) + at(1, c) * at(1, c) + at(2, c) * at(2, c));
        }
        const float det = at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
                          at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
                          at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
        if (det < 0) s[0] = -s[0];
        for (int c = 0; c < 3; ++c)
            for (int row = 0; row < 3; ++row) {
                const float sc = s[static_cast<std::size_t>(c)];
                r[row][c] = sc != 0 ? at(row, c) / sc : (row == c ? 1.0f : 0.0f);
            }
        const float trace = r[0][0] + r[1][1] + r[2][2];
        if (trace > 0) {
            const float k = 0.5f / std::sqrt(trace + 1);
            q = {(r[2][1] - r[1][2]) * k, (r[0][2] - r[2][0]) * k, (r[1][0] - r[0][1]) * k,
                 0.25f / k};
        } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
            const float k = 2 * std::sqrt(std::max(0.0f, 1 + r[0][0] - r[1][1] - r[2][2]));
            q = {0.25f * k, (r[0][1] + r[1][0]) / k, (r[0][2] + r[2][0]) / k,
                 (r[2][1] - r[1][2]) / k};
        } else if (r[1][1] > r[2][2]) {
            const float k = 2 * std::sqrt(std::max(0.0f, 1 + r[1][1] - r[0][0] - r[2][2]));
            q = {(r[0][1] + r[1][0]) / k, 0.25f * k, (r[1][2] + r[2][1]) / k,
                 (r[0][2] - r[2][0]) / k};
        } else {
            const float k = 2 * std::sqrt(std::max(0.0f, 1 + r[2][2] - r[0][0] - r[1][1]));
            q = {(r[0][2] + r[2][0]) / k, (r[1][2] + r[2][1]) / k, 0.25f * k,
                 (r[1][0] - r[0][1]) / k};
        }
        if (!std::isfinite(q[0] + q[1] + q[2] + q[3])) q = {0, 0, 0, 1};
    }

    TMatrix ToEngine() const {
        TMatrix out;
        std::memcpy(out.grid, m.data(), sizeof out.grid);
        return out;
    }
};

struct TRS {
    Vec3 t{0, 0, 0};
    Quat q{0, 0, 0, 1};
    Vec3 s{1, 1, 1};
    Mat4 Matrix() const { return Mat4::FromTRS(t, q, s); }
};

Quat Normalised(Quat q) {
    const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    if (!(length > 0) || !std::isfinite(length)) return {0, 0, 0, 1};
    for (float& c : q)
        c /= length;
    return q;
}

TRS NodeTRS(const Doc::Node& node) {
    TRS trs;
    if (node.has_matrix) {
        Mat4 m;
        m.m = node.matrix;
        m.Decompose(trs.t, trs.q, trs.s);
        return trs;
    }
    trs.t = node.translation;
    trs.q = Normalised(node.rotation);
    trs.s = node.scale;
    return trs;
}

// The entity's transform fields from a local transform. The internal space is
// glTF's, so the position is taken as it is. The Euler angles the entity is placed
// by come from the rotation in the form a B3D node holds it (x and y negated).
void SetTransformFields(TEntity& ent, const TRS& trs) {
    ent.px = trs.t[0], ent.py = trs.t[1], ent.pz = trs.t[2];
    ent.sx = trs.s[0], ent.sy = trs.s[1], ent.sz = trs.s[2];
    ent.qw = trs.q[3], ent.qx = -trs.q[0], ent.qy = -trs.q[1], ent.qz = trs.q[2];
    float a1 = 0, a2 = 0, a3 = 0;
    TQuaternion::QuatToEuler(ent.qw, ent.qx, ent.qy, -ent.qz, a1, a2, a3);
    ent.rx = -a1, ent.ry = a2, ent.rz = a3;
}

// --- Reading accessors, every range checked against the buffer it lies in.

int ComponentSize(int type) {
    switch (type) {
    case Doc::BYTE:
    case Doc::UNSIGNED_BYTE:
        return 1;
    case Doc::SHORT:
    case Doc::UNSIGNED_SHORT:
        return 2;
    case Doc::UNSIGNED_INT:
    case Doc::FLOAT:
        return 4;
    default:
        return 0;
    }
}

float ReadComponent(const unsigned char* p, int type, bool normalized) {
    switch (type) {
    case Doc::FLOAT: {
        float f;
        std::memcpy(&f, p, 4);
        return std::isfinite(f) ? f : 0.0f;
    }
    case Doc::UNSIGNED_BYTE:
        return normalized ? *p / 255.0f : *p;
    case Doc::BYTE: {
        const auto v = static_cast<signed char>(*p);
        return normalized ? std::max(v / 127.0f, -1.0f) : v;
    }
    case Doc::UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return normalized ? v / 65535.0f : v;
    }
    case Doc::SHORT: {
        std::int16_t v;
        std::memcpy(&v, p, 2);
        return normalized ? std::max(v / 32767.0f, -1.0f) : v;
    }
    case Doc::UNSIGNED_INT: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return static_cast<float>(v);
    }
    default:
        return 0;
    }
}

// An accessor's elements as one run of bytes: where each starts and how far apart.
struct ElementRun {
    const unsigned char* first = nullptr;
    std::size_t stride = 0, count = 0;
    int component_type = 0, components = 0;
    bool normalized = false;
};

class GltfLoad {
  public:
    // model_bytes: the size of the file and its buffer files.
    GltfLoad(const Doc& model, const std::string& file, long long model_bytes)
        : g_(model), file_(file), model_bytes_(model_bytes) {}

    std::string problem;

    void Note(const std::string& what) {
        if (problem.empty()) problem = what;
    }

    std::shared_ptr<TMesh> Build(const std::shared_ptr<TEntity>& parent) {
        root_ = std::make_shared<TMesh>();
        const int scene_index = g_.scene >= 0 ? g_.scene : 0;
        std::vector<int> roots;
        if (scene_index < static_cast<int>(g_.scenes.size())) {
            const auto& scene = g_.scenes[static_cast<std::size_t>(scene_index)];
            root_->name = scene.name;
            roots = scene.nodes;
        } else {
            roots = ParentlessNodes();
        }
        root_->Register("Mesh", parent);
        global_.assign(g_.nodes.size(), Mat4());
        placed_.assign(g_.nodes.size(), false);
        bone_of_.assign(g_.nodes.size(), -1);
        MarkJoints();
        for (const int n : roots)
            AddNode(n, root_, Mat4(), -1, Mat4(), 0);
        for (const int node : skinned_)
            AddSkinnedMesh(node);
        AddAnimations();
        return root_;
    }

  private:
    std::vector<int> ParentlessNodes() const {
        std::vector<bool> child(g_.nodes.size(), false);
        for (const auto& node : g_.nodes)
            for (const int c : node.children)
                if (c >= 0 && c < static_cast<int>(child.size()))
                    child[static_cast<std::size_t>(c)] = true;
        std::vector<int> roots;
        for (std::size_t n = 0; n < child.size(); ++n)
            if (!child[n]) roots.push_back(static_cast<int>(n));
        return roots;
    }

    // Skin joints become bones, and so do nodes without a skin that an animation
    // moves: posing moves bones only, and what hangs from a bone moves with it.
    void MarkJoints() {
        joint_.assign(g_.nodes.size(), false);
        for (const auto& skin : g_.skins)
            for (const int j : skin.joints)
                if (IsNode(j)) joint_[static_cast<std::size_t>(j)] = true;
        for (const auto& animation : g_.animations)
            for (const auto& channel : animation.channels)
                if (IsNode(channel.node) && channel.path != Doc::Path::OTHER &&
                    !HasSkin(g_.nodes[static_cast<std::size_t>(channel.node)]))
                    joint_[static_cast<std::size_t>(channel.node)] = true;
    }

    bool IsNode(int n) const { return n >= 0 && n < static_cast<int>(g_.nodes.size()); }
    bool HasSkin(const Doc::Node& node) const {
        return node.skin >= 0 && node.skin < static_cast<int>(g_.skins.size());
    }

    // Places node n under entity parent. parent_global is the rest matrix of the
    // glTF node above; bone_global that of the nearest joint above (the root's when
    // none), whose bone is number bone_above (-1: none).
    void AddNode(int n, const std::shared_ptr<TEntity>& parent, const Mat4& parent_global,
                 int bone_above, const Mat4& bone_global, int depth) {
        if (!IsNode(n)) return Note("a node names a node the file does not have");
        const auto i = static_cast<std::size_t>(n);
        if (placed_[i]) return Note("a node is placed twice in the hierarchy");
        if (depth > max_depth) return Note("nodes are nested deeper than 1000 levels");
        placed_[i] = true;
        const auto& node = g_.nodes[i];
        TRS local = NodeTRS(node);
        global_[i] = parent_global * local.Matrix();
        std::shared_ptr<TEntity> ent;
        int bone_here = bone_above;
        Mat4 bone_global_here = bone_global;
        if (joint_[i]) {
            // Nodes between a joint and the joint above are held still at rest.
            Mat4 prefix = bone_global.Inverse() * parent_global;
            if (!IsIdentity(prefix)) {
                prefixes_[n] = prefix;
                (prefix * local.Matrix()).Decompose(local.t, local.q, local.s);
            }
            bone_of_[i] = static_cast<int>(root_->bones.size());
            ent = MakeBone(node, local, bone_above >= 0 ? parent : root_);
            if (IsMesh(node.mesh) && !HasSkin(node)) AddMeshUnderBone(node, local, ent);
            bone_here = bone_of_[i];
            bone_global_here = global_[i];
        } else {
            auto mesh = std::make_shared<TMesh>();
            mesh->name = node.name;
            SetTransformFields(*mesh, local);
            mesh->Register("Mesh", parent);
            ent = mesh;
            if (IsMesh(node.mesh)) {
                if (HasSkin(node))
                    skinned_.push_back(n);
                else
                    AddMeshParts(*mesh, g_.meshes[static_cast<std::size_t>(node.mesh)], nullptr);
            }
        }
        for (const int c : node.children)
            AddNode(c, ent, global_[i], bone_here, bone_global_here, depth + 1);
    }

    // The mesh of a node that became a bone hangs from the bone at the node's scale
    // (bones are posed rigidly, by position and rotation).
    void AddMeshUnderBone(const Doc::Node& node, const TRS& local,
                          const std::shared_ptr<TEntity>& bone) {
        auto mesh = std::make_shared<TMesh>();
        mesh->name = node.name;
        TRS scale;
        scale.s = local.s;
        SetTransformFields(*mesh, scale);
        mesh->Register("Mesh", bone);
        AddMeshParts(*mesh, g_.meshes[static_cast<std::size_t>(node.mesh)], nullptr);
    }

    static bool IsIdentity(const Mat4& m) {
        const Mat4 identity;
        for (std::size_t k = 0; k < 16; ++k)
            if (std::fabs(m.m[k] - identity.m[k]) > 1e-5f) return false;
        return true;
    }

    bool IsMesh(int m) const { return m >= 0 && m < static_cast<int>(g_.meshes.size()); }

    std::shared_ptr<TBone> MakeBone(const Doc::Node& node, const TRS& local,
                                    const std::shared_ptr<TEntity>& parent) {
        auto bone = std::make_shared<TBone>();
        TBone& b = *bone;
        b.name = node.name;
        SetTransformFields(b, local);
        b.sx = b.sy = b.sz = 1; // bones are posed by position and rotation only
        b.n_px = b.px, b.n_py = b.py, b.n_pz = b.pz;
        b.n_sx = b.n_sy = b.n_sz = 1;
        b.n_rx = b.rx, b.n_ry = b.ry, b.n_rz = b.rz;
        // Posing builds the matrix of (-n_qw, n_qx, n_qy, -n_qz) with QuatToMat,
        // which turns the other way round from the Euler angles: the conjugate is kept.
        b.n_qw = local.q[3], b.n_qx = local.q[0], b.n_qy = local.q[1], b.n_qz = -local.q[2];
        b.kx = b.n_px, b.ky = b.n_py, b.kz = b.n_pz;
        b.kqw = -b.n_qw, b.kqx = b.n_qx, b.kqy = b.n_qy, b.kqz = -b.n_qz;
        b.keys = std::make_shared<TAnimationKeys>(0);
        b.Register("Bone", parent);
        // Skeleton space: the bone's local pose on top of its parent bone's.
        b.mat2 = Mat4::FromTRS(local.t, local.q, {1, 1, 1}).ToEngine();
        if (auto above = std::dynamic_pointer_cast<TBone>(parent)) {
            TMatrix skeleton = above->mat2;
            skeleton.Multiply(b.mat2);
            b.mat2 = skeleton;
        }
        b.inv_mat = b.mat2.Inverse();
        b.tform_mat.LoadIdentity();
        root_->bones.push_back(bone);
        return bone;
    }

    // --- Geometry

    bool Elements(int index, ElementRun& run, const char* what) {
        if (index < 0 || index >= static_cast<int>(g_.accessors.size())) {
            Note(std::string("a primitive names a missing ") + what + " accessor");
            return false;
        }
        const auto& a = g_.accessors[static_cast<std::size_t>(index)];
        run.component_type = a.component_type;
        run.components = a.components;
        run.normalized = a.normalized;
        run.count = a.count;
        const int size = ComponentSize(a.component_type);
        if (size == 0 || run.components == 0) {
            Note(std::string("an accessor of ") + what + " has an unknown type");
            return false;
        }
        const std::size_t element = static_cast<std::size_t>(size) * run.components;
        if (a.view < 0 || a.view >= static_cast<int>(g_.views.size())) {
            Note(std::string("an accessor of ") + what + " has no data");
            return false;
        }
        const auto& view = g_.views[static_cast<std::size_t>(a.view)];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(g_.buffers.size())) {
            Note("a buffer view names a missing buffer");
            return false;
        }
        const auto& buffer = g_.buffers[static_cast<std::size_t>(view.buffer)];
        if (buffer.lost) return false; // reported with the file's name
        run.stride = view.stride ? view.stride : element;
        const bool view_fits =
            view.offset <= buffer.size && view.length <= buffer.size - view.offset;
        const bool fits =
            view_fits && run.stride >= element && a.offset <= view.length &&
            (run.count == 0 || ((view.length - a.offset - element) / run.stride >= run.count - 1 &&
                                view.length - a.offset >= element));
        if (!fits) {
            Note(std::string("an accessor of ") + what + " runs past its buffer");
            return false;
        }
        run.first = buffer.data + view.offset + a.offset;
        return true;
    }

    // count elements of width floats (missing components 0, extra ones dropped).
    bool Floats(int index, int width, std::vector<float>& out, const char* what) {
        ElementRun run;
        if (!Elements(index, run, what)) return false;
        const int size = ComponentSize(run.component_type);
        const std::size_t total = run.count * static_cast<std::size_t>(width);
        out.clear();
        // Tightly packed floats of the width asked for are taken as they lie.
        const auto* floats = reinterpret_cast<const float*>(run.first);
        if (run.component_type == Doc::FLOAT && run.components == width &&
            run.stride == static_cast<std::size_t>(4 * width) &&
            reinterpret_cast<std::uintptr_t>(floats) % alignof(float) == 0) {
            out.assign(floats, floats + total);
            for (float& f : out)
                if (!std::isfinite(f)) f = 0;
            return true;
        }
        out.reserve(total);
        const int used = std::min(width, run.components);
        for (std::size_t e = 0; e < run.count; ++e) {
            const unsigned char* p = run.first + e * run.stride;
            for (int k = 0; k < width; ++k)
                out.push_back(k < used
                                  ? ReadComponent(p + k * size, run.component_type, run.normalized)
                                  : 0.0f);
        }
        return true;
    }

    bool Indices(int index, std::vector<std::uint32_t>& out) {
        ElementRun run;
        if (!Elements(index, run, "index")) return false;
        out.clear();
        out.reserve(run.count); // appended, not cleared first: index lists are long
        switch (run.component_type) {
        case Doc::UNSIGNED_BYTE:
            AppendEach<std::uint8_t>(run, out);
            break;
        case Doc::UNSIGNED_SHORT:
            AppendEach<std::uint16_t>(run, out);
            break;
        default:
            AppendEach<std::uint32_t>(run, out);
        }
        return true;
    }

    template <class T>
    static void AppendEach(const ElementRun& run, std::vector<std::uint32_t>& out) {
        for (std::size_t e = 0; e < run.count; ++e) {
            T v;
            std::memcpy(&v, run.first + e * run.stride, sizeof v);
            out.push_back(v);
        }
    }

    // Reading the first four components of an element as floats (out holds zeros
    // for the missing ones). The reader is chosen once for a run: the usual joint
    // and weight types are read without a test for each component.
    using FourReader = void (*)(const unsigned char* p, const ElementRun& run, float* out);

    template <class T>
    static void ReadTyped(const unsigned char* p, const ElementRun& run, float* out) {
        const int n = std::min(run.components, 4);
        for (int k = 0; k < n; ++k) {
            T v;
            std::memcpy(&v, p + k * static_cast<int>(sizeof v), sizeof v);
            out[k] = static_cast<float>(v);
        }
    }

    static void ReadAny(const unsigned char* p, const ElementRun& run, float* out) {
        const int n = std::min(run.components, 4);
        const int size = ComponentSize(run.component_type);
        for (int k = 0; k < n; ++k)
            out[k] = ReadComponent(p + k * size, run.component_type, run.normalized);
    }

    // Floats are read as they lie, infinities and NaN included: callers test them.
    static FourReader ReaderFor(const ElementRun& run) {
        if (run.component_type == Doc::FLOAT) return &ReadTyped<float>;
        if (run.normalized) return &ReadAny;
        if (run.component_type == Doc::UNSIGNED_BYTE) return &ReadTyped<std::uint8_t>;
        if (run.component_type == Doc::UNSIGNED_SHORT) return &ReadTyped<std::uint16_t>;
        return &ReadAny;
    }

    // Strips and fans as triangle lists; points and lines have none.
    static std::vector<std::uint32_t> Triangles(int mode, std::vector<std::uint32_t> corners) {
        if (mode == Doc::TRIANGLES) {
            corners.resize(corners.size() / 3 * 3);
            return corners;
        }
        std::vector<std::uint32_t> list;
        for (std::size_t k = 2; k < corners.size(); ++k) {
            if (mode == Doc::TRIANGLE_STRIP) {
                if (k % 2 == 0)
                    list.insert(list.end(), {corners[k - 2], corners[k - 1], corners[k]});
                else
                    list.insert(list.end(), {corners[k - 1], corners[k - 2], corners[k]});
            } else if (mode == Doc::TRIANGLE_FAN) {
                list.insert(list.end(), {corners[0], corners[k - 1], corners[k]});
            }
        }
        return list;
    }

    // The primitives of a mesh as surfaces; skin maps joint indices to bone numbers.
    void AddMeshParts(TMesh& target, const Doc::Mesh& mesh, const Doc::Skin* skin) {
        for (const auto& p : mesh.primitives) {
            if (p.mode != Doc::TRIANGLES && p.mode != Doc::TRIANGLE_STRIP &&
                p.mode != Doc::TRIANGLE_FAN)
                continue;
            TMeshPart part;
            if (!Floats(p.position, 3, part.coords, "position")) continue;
            const std::size_t verts = part.coords.size() / 3;
            auto optional = [&](int index, const char* name, int width, std::vector<float>& out) {
                if (index < 0) return;
                if (!Floats(index, width, out, name) || out.size() != verts * width) out.clear();
            };
            optional(p.normal, "normal", 3, part.normals);
            optional(p.uv0, "texture coordinate", 2, part.uv0);
            optional(p.uv1, "texture coordinate", 2, part.uv1);
            optional(p.color, "colour", 4, part.colors);
            if (!part.colors.empty() &&
                g_.accessors[static_cast<std::size_t>(p.color)].components == 3)
                for (std::size_t v = 0; v < verts; ++v)
                    part.colors[4 * v + 3] = 1.0f;
            std::vector<std::uint32_t> corners;
            if (p.indices >= 0) {
                if (!Indices(p.indices, corners)) continue;
            } else {
                corners.resize(verts);
                for (std::size_t v = 0; v < verts; ++v)
                    corners[v] = static_cast<std::uint32_t>(v);
            }
            part.triangles = Triangles(p.mode, std::move(corners));
            if (!part.DropBadTriangles()) Note("a primitive names a vertex it does not have");
            if (skin) Weigh(part, p, *skin);
            // Every surface of the root has its animation surface, or the two lists
            // would pair the wrong surfaces: unweighted vertices stay at rest.
            if (skin && part.bones.empty()) {
                part.bones.assign(verts, {0, 0, 0, 0});
                part.weights.assign(verts, {0, 0, 0, 0});
            }
            const TBrush brush = Material(p.material, part);
            part.AddTo(target, brush);
        }
    }

    // The four joints and weights of each vertex, read where they lie in the buffer.
    void Weigh(TMeshPart& part, const Doc::Primitive& p, const Doc::Skin& skin) {
        ElementRun joints, weights;
        const std::size_t verts = static_cast<std::size_t>(part.VertexCount());
        if (p.joints < 0 || p.weights < 0) return;
        if (!Elements(p.joints, joints, "joint") || !Elements(p.weights, weights, "weight") ||
            joints.count != verts || weights.count != verts)
            return;
        // The bone number (from 1; 0 for none) of each joint of the skin.
        std::vector<int> numbers(skin.joints.size(), 0);
        for (std::size_t j = 0; j < numbers.size(); ++j)
            if (IsNode(skin.joints[j]))
                numbers[j] = bone_of_[static_cast<std::size_t>(skin.joints[j])] + 1;
        const FourReader read_joints = ReaderFor(joints), read_weights = ReaderFor(weights);
        part.bones.reserve(verts);
        part.weights.reserve(verts);
        for (std::size_t v = 0; v < verts; ++v) {
            float joint[4] = {0, 0, 0, 0}, weight[4] = {0, 0, 0, 0};
            read_joints(joints.first + v * joints.stride, joints, joint);
            read_weights(weights.first + v * weights.stride, weights, weight);
            std::array<std::pair<float, int>, 4> pairs{};
            for (std::size_t k = 0; k < 4; ++k) {
                const float j = joint[k], w = weight[k];
                const int number = j >= 0 && j < static_cast<float>(numbers.size())
                                       ? numbers[static_cast<std::size_t>(j)]
                                       : 0;
                if (number > 0 && w > 0 && std::isfinite(w)) pairs[k] = {w, number};
            }
            // Heaviest first, equal weights in their order: an insertion sort, as a
            // library sort of four would take a buffer from the heap for each vertex.
            for (std::size_t k = 1; k < 4; ++k)
                for (std::size_t m = k; m > 0 && pairs[m].first > pairs[m - 1].first; --m)
                    std::swap(pairs[m], pairs[m - 1]);
            part.bones.push_back(
                {pairs[0].second, pairs[1].second, pairs[2].second, pairs[3].second});
            part.weights.push_back(
                {pairs[0].first, pairs[1].first, pairs[2].first, pairs[3].first});
        }
    }

    // Skinned vertices are placed by their joints alone, whatever node holds the
    // mesh, so they go into the root, which every bone hangs from.
    void AddSkinnedMesh(int n) {
        const auto& node = g_.nodes[static_cast<std::size_t>(n)];
        const auto& skin = g_.skins[static_cast<std::size_t>(node.skin)];
        std::vector<float> inverse_bind;
        const bool has_ibm =
            skin.inverse_bind_matrices >= 0 &&
            Floats(skin.inverse_bind_matrices, 16, inverse_bind, "inverse bind matrix");
        for (std::size_t j = 0; j < skin.joints.size(); ++j) {
            const int joint = skin.joints[j];
            if (!IsNode(joint) || bone_of_[static_cast<std::size_t>(joint)] < 0) continue;
            auto& bone = static_cast<TBone&>(
                *root_->bones[static_cast<std::size_t>(bone_of_[static_cast<std::size_t>(joint)])]);
            Mat4 ibm;
            if (has_ibm && inverse_bind.size() >= (j + 1) * 16)
                std::copy_n(inverse_bind.begin() + static_cast<std::ptrdiff_t>(j * 16), 16,
                            ibm.m.begin());
            else
                ibm = global_[static_cast<std::size_t>(joint)].Inverse();
            bone.inv_mat = ibm.ToEngine();
        }
        AddMeshParts(*root_, g_.meshes[static_cast<std::size_t>(node.mesh)], &skin);
    }

    // --- Materials

    TBrush Material(int index, TMeshPart& part) {
        TBrush brush;
        if (index >= 0 && index < static_cast<int>(g_.materials.size())) {
            auto [it, added] = brushes_.try_emplace(index);
            if (added) it->second = MakeBrush(g_.materials[static_cast<std::size_t>(index)]);
            brush = it->second;
        }
        if (!part.colors.empty()) {
            // The material's colour multiplies the vertex colours, which replace it.
            const float factor[4] = {brush.red, brush.green, brush.blue, brush.alpha};
            for (std::size_t k = 0; k < part.colors.size(); ++k)
                part.colors[k] *= factor[k % 4];
            brush.fx |= FX_VERTEX_COLORS;
        }
        return brush;
    }

    TBrush MakeBrush(const Doc::Material& m) {
        TBrush brush;
        brush.name = m.name;
        brush.red = m.base_color[0], brush.green = m.base_color[1];
        brush.blue = m.base_color[2], brush.alpha = m.base_color[3];
        const bool opaque = m.alpha_mode == Doc::AlphaMode::OPAQUE;
        if (opaque)
            brush.alpha = 1.0f;
        else
            brush.blend = BLEND_ALPHA;
        if (m.double_sided) brush.fx |= FX_NO_CULLING;
        if (m.unlit) brush.fx |= FX_FULLBRIGHT;
        if (auto tex = Texture(m.base_texture, opaque ? 0 : TEX_ALPHA, m.base_coords == 1)) {
            brush.tex[0] = tex;
            brush.no_texs = 1;
        }
        return brush;
    }

    // The coordinate set is a setting of the texture, and a cached texture is shared
    // by every material and model that loads its image: a material drawing with the
    // second set has a texture of its own, cached under the image's name with
    // "#coords1" added, which no plain load of the image finds.
    std::shared_ptr<TTexture> Texture(int index, int alpha_flag, bool second_set) {
        if (index < 0 || index >= static_cast<int>(g_.textures.size())) return nullptr;
        const auto& t = g_.textures[static_cast<std::size_t>(index)];
        int flags = TEX_COLOR | TEX_MIPMAPPED | alpha_flag;
        if (t.sampler >= 0 && t.sampler < static_cast<int>(g_.samplers.size())) {
            const auto& s = g_.samplers[static_cast<std::size_t>(t.sampler)];
            if (s.wrap_s == Doc::clamp_to_edge) flags |= TEX_CLAMP_U;
            if (s.wrap_t == Doc::clamp_to_edge) flags |= TEX_CLAMP_V;
        }
        if (t.source < 0 || t.source >= static_cast<int>(g_.images.size())) return nullptr;
        const auto& image = g_.images[static_cast<std::size_t>(t.source)];
        const std::string set = second_set ? "#coords1" : "";
        std::shared_ptr<TTexture> tex;
        // An image file beside the model loads by its name, as a B3D model's do. One
        // held in the file is decoded from its bytes in memory and cached under the
        // model's name and the image's number, so loading the model again shares it.
        std::string name = image.uri;
        if (!image.uri.empty()) {
            if (FileExists(image.uri))
                tex = second_set ? KeyedTexture(image.uri + set, flags,
                                                [&] { return LoadPixmap(image.uri); })
                                 : TTexture::LoadTexture(image.uri, flags);
        } else {
            name = image.name.empty() ? "embedded image " + std::to_string(t.source) : image.name;
            const std::string_view bytes =
                image.data_uri ? std::string_view(reinterpret_cast<const char*>(image.held.data()),
                                                  image.held.size())
                               : g_.ViewBytes(image.view);
            if (!bytes.empty())
                tex = KeyedTexture(file_ + "#image" + std::to_string(t.source) + set, flags, [&] {
                    return DecodePixmap(std::span(
                        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
                });
        }
        if (!tex) Note("image " + name + " is missing or cannot be read");
        if (tex && second_set) tex->coords = 1;
        return tex;
    }

    // The texture cached under key (a name no image file has) with these flags, or
    // a new one made from the pixmap decode() gives.
    template <class Decode>
    static std::shared_ptr<TTexture> KeyedTexture(const std::string& key, int flags,
                                                  Decode decode) {
        TTexture wanted;
        wanted.file = key;
        wanted.flags = flags;
        wanted.FilterFlags();
        if (auto cached = wanted.TexInList()) return cached;
        auto tex = TTexture::CreateTextureFromPixmap(decode(), wanted.flags);
        if (!tex) return nullptr;
        tex->file = wanted.file;
        tex->file_abs = TTexture::FileAbs(wanted.file);
        return tex;
    }

    // --- Animations

    struct Sampler {
        std::vector<float> times, values;
        int width = 0; // floats per value
        bool step = false, cubic = false;
    };

    // How far sampling a sampler has got: next is the first key after the time of
    // the last call, where the search starts (the frames are sampled in order, so
    // each key is passed once). The arc between two rotation keys is worked out
    // once, from the key it starts at, for all the frames between them.
    struct Cursor {
        std::size_t next = 0;
        std::size_t arc_from = SIZE_MAX;
        bool same = false, flip = false, curved = false;
        float omega = 0, sin_omega = 0;
    };

    // Spherical interpolation from a to b (x, y, z, w) a fraction u of the way, with
    // the steps and rounding of TQuaternion::Slerp, so posed results are unchanged.
    static void Turn(const float* a, const float* b, float u, std::size_t from, Cursor& c,
                     float* out) {
        if (c.arc_from != from) {
            c.arc_from = from;
            c.same = true;
            for (int k = 0; k < 4; ++k)
                c.same = c.same && std::fabs(a[k] - b[k]) < 0.001f;
            float cosom = a[3] * b[3] + a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
            c.flip = cosom <= 0.0f; // the shorter way round
            if (c.flip) cosom = -cosom;
            c.curved = 1.0f - cosom > 0.0001f;
            if (c.curved) {
                c.omega = static_cast<float>(ACosDeg(cosom));
                c.sin_omega = static_cast<float>(SinDeg(c.omega));
            }
        }
        if (c.same) {
            std::copy_n(a, 4, out);
            return;
        }
        float scale0 = 1.0f - u, scale1 = u;
        if (c.curved) {
            scale0 = static_cast<float>(SinDeg((1.0f - u) * c.omega) / c.sin_omega);
            scale1 = static_cast<float>(SinDeg(u * c.omega) / c.sin_omega);
        }
        if (c.flip) scale1 = -scale1;
        for (int k = 0; k < 4; ++k)
            out[k] = scale0 * a[k] + scale1 * b[k];
    }

    // The value of a sampler at time t, into out (width floats).
    static void Sample(const Sampler& s, float t, Cursor& cursor, float* out) {
        std::size_t& next = cursor.next;
        const std::size_t keys = s.times.size();
        const std::size_t per_key = s.cubic ? 3 : 1;
        auto value = [&](std::size_t key) {
            return &s.values[(key * per_key + (s.cubic ? 1 : 0)) *
                             static_cast<std::size_t>(s.width)];
        };
        while (next < keys && s.times[next] <= t)
            ++next;
        if (next == 0 || next == keys) {
            std::copy_n(value(next == 0 ? 0 : keys - 1), s.width, out);
            return;
        }
        const std::size_t prev = next - 1;
        const float span = s.times[next] - s.times[prev];
        const float u = span > 0 ? (t - s.times[prev]) / span : 0.0f;
        const float* a = value(prev);
        const float* b = value(next);
        if (s.step) {
            std::copy_n(a, s.width, out);
        } else if (s.cubic) {
            const float* out_tangent =
                &s.values[(prev * 3 + 2) * static_cast<std::size_t>(s.width)];
            const float* in_tangent = &s.values[(next * 3) * static_cast<std::size_t>(s.width)];
            const float u2 = u * u, u3 = u2 * u;
            for (int k = 0; k < s.width; ++k)
                out[k] = (2 * u3 - 3 * u2 + 1) * a[k] + (u3 - 2 * u2 + u) * span * out_tangent[k] +
                         (-2 * u3 + 3 * u2) * b[k] + (u3 - u2) * span * in_tangent[k];
        } else if (s.width == 4) {
            Turn(a, b, u, prev, cursor, out);
        } else {
            for (int k = 0; k < s.width; ++k)
                out[k] = a[k] + (b[k] - a[k]) * u;
        }
    }

    bool ReadSampler(const Doc::Animation::Sampler& in, int width, Sampler& s) {
        s.width = width;
        s.step = in.interpolation == Doc::Interpolation::STEP;
        s.cubic = in.interpolation == Doc::Interpolation::CUBICSPLINE;
        if (!Floats(in.input, 1, s.times, "animation time") ||
            !Floats(in.output, width, s.values, "animation value"))
            return false;
        const std::size_t needed =
            s.times.size() * (s.cubic ? 3 : 1) * static_cast<std::size_t>(width);
        if (s.times.empty() || s.values.size() < needed) {
            Note("an animation has fewer values than times");
            return false;
        }
        if (!std::is_sorted(s.times.begin(), s.times.end())) {
            Note("an animation's times do not increase");
            return false;
        }
        return true;
    }

    // Each animation is one sequence, sampled at every frame; the sequences follow
    // one another on the frame line.
    void AddAnimations() {
        if (g_.animations.empty() || root_->bones.empty()) return;
        struct Channels {
            Sampler translation, rotation, scale;
            bool has_translation = false, has_rotation = false, has_scale = false;
        };
        std::vector<std::map<int, Channels>> per_animation(g_.animations.size());
        std::vector<int> lengths;
        for (std::size_t a = 0; a < g_.animations.size(); ++a) {
            const auto& anim = g_.animations[a];
            float duration = 0;
            for (const auto& channel : anim.channels) {
                const int node = channel.node;
                if (!IsNode(node) || bone_of_[static_cast<std::size_t>(node)] < 0) continue;
                if (channel.sampler < 0 ||
                    channel.sampler >= static_cast<int>(anim.samplers.size())) {
                    Note("an animation channel names a missing sampler");
                    continue;
                }
                const auto& sampler = anim.samplers[static_cast<std::size_t>(channel.sampler)];
                Channels& c = per_animation[a][node];
                if (channel.path == Doc::Path::TRANSLATION &&
                    ReadSampler(sampler, 3, c.translation)) {
                    c.has_translation = true;
                    duration = std::max(duration, c.translation.times.back());
                } else if (channel.path == Doc::Path::ROTATION &&
                           ReadSampler(sampler, 4, c.rotation)) {
                    c.has_rotation = true;
                    duration = std::max(duration, c.rotation.times.back());
                } else if (channel.path == Doc::Path::SCALE && ReadSampler(sampler, 3, c.scale)) {
                    c.has_scale = true;
                    duration = std::max(duration, c.scale.times.back());
                }
            }
            lengths.push_back(static_cast<int>(
                std::lround(std::min(duration, max_seconds) * TGltfLoader::frames_per_second)));
        }
        // Keys take a slot per frame and bone, each sampled: a damaged time could
        // ask for more memory and work than exists. Real clips are stored key by
        // key, so the slots a file may ask for grow with its size; past that the
        // model loads without its animations.
        long long frames = 0;
        for (const int length : lengths)
            frames += length + 1;
        const long long slots =
            std::clamp(key_slots_per_byte * model_bytes_, min_key_slots, max_key_slots);
        if (frames * static_cast<long long>(root_->bones.size()) > slots) {
            Note("the animations are too long for the file's size");
            return;
        }
        for (const auto& ent : root_->bones)
            static_cast<TBone&>(*ent).keys =
                std::make_shared<TAnimationKeys>(static_cast<int>(frames - 1));
        root_->anim = 1;
        root_->anim_seqs_first.clear();
        root_->anim_seqs_last.clear();
        int first = 0;
        for (std::size_t a = 0; a < lengths.size(); ++a) {
            root_->anim_seqs_first.push_back(first);
            root_->anim_seqs_last.push_back(first + lengths[a]);
            KeyAnimation(per_animation[a], first, lengths[a]);
            first += lengths[a] + 1;
        }
        root_->no_seqs = static_cast<int>(lengths.size()) - 1;
    }

    template <class ChannelMap>
    void KeyAnimation(const ChannelMap& channels, int first, int length) {
        for (std::size_t n = 0; n < g_.nodes.size(); ++n) {
            if (bone_of_[n] < 0) continue;
            auto& bone = static_cast<TBone&>(*root_->bones[static_cast<std::size_t>(bone_of_[n])]);
            const TRS rest = NodeTRS(g_.nodes[n]);
            const auto found = channels.find(static_cast<int>(n));
            const auto prefix = prefixes_.find(static_cast<int>(n));
            TAnimationKeys& keys = *bone.keys;
            Cursor move, turn, size;
            const bool scaled = found != channels.end() && found->second.has_scale;
            for (int f = 0; f <= length; ++f) {
                TRS pose = rest;
                if (found != channels.end()) {
                    const float t = static_cast<float>(f) / TGltfLoader::frames_per_second;
                    if (found->second.has_translation)
                        Sample(found->second.translation, t, move, pose.t.data());
                    if (found->second.has_rotation) {
                        Sample(found->second.rotation, t, turn, pose.q.data());
                        pose.q = Normalised(pose.q);
                    }
                    if (scaled) Sample(found->second.scale, t, size, pose.s.data());
                }
                if (prefix != prefixes_.end())
                    (prefix->second * pose.Matrix()).Decompose(pose.t, pose.q, pose.s);
                Key key;
                key.frame = first + f;
                // Position and rotation; scale where the animation scales the joint,
                // kept in the keys as a B3D file's scale keys are (posing is rigid).
                key.flags = Key::POSITION | Key::ROTATION | (scaled ? Key::SCALE : 0);
                key.px = pose.t[0], key.py = pose.t[1], key.pz = pose.t[2];
                key.sx = pose.s[0], key.sy = pose.s[1], key.sz = pose.s[2];
                // The form the rest rotation is posed in: (-n_qw, n_qx, n_qy, -n_qz).
                key.qw = -pose.q[3], key.qx = pose.q[0], key.qy = pose.q[1], key.qz = pose.q[2];
                keys.Add(key);
            }
            keys.Settle();
        }
    }

    static constexpr int max_depth = 1000;
    static constexpr float max_seconds = 600.0f; // ten minutes: real clips last seconds
    // Key slots: what any file may ask for, what each byte of it adds, and the most
    // (about 140 MB of keys).
    static constexpr long long min_key_slots = 1 << 15, key_slots_per_byte = 2,
                               max_key_slots = 1 << 21;

    const Doc& g_;
    const std::string& file_; // the model's, as given
    long long model_bytes_;
    std::shared_ptr<TMesh> root_;
    std::vector<Mat4> global_;
    std::vector<bool> placed_, joint_;
    std::vector<int> bone_of_; // index in root_->bones, -1 for nodes that are no joint
    std::map<int, Mat4> prefixes_;
    std::vector<int> skinned_; // nodes whose mesh has a skin, in the order met
    std::map<int, TBrush> brushes_;
};

std::string FolderPart(const std::string& file) {
    const auto slash = file.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

} // namespace

bool TGltfLoader::LooksLikeGltf(std::string_view head) {
    if (head.substr(0, 4) == "glTF") return true;
    std::size_t at = head.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (at < head.size() && std::isspace(static_cast<unsigned char>(head[at])))
        ++at;
    return at < head.size() && head[at] == '{';
}

std::shared_ptr<TMesh> TGltfLoader::Load(const std::string& file, TByteReader bytes,
                                         const std::shared_ptr<TEntity>& parent) {
    const TModelFolder folder(FolderPart(file));
    Doc model;
    std::string error;
    if (!model.Read(bytes.Peek(bytes.Size()), error)) {
        ReportFileProblem(file, "not a glTF file, or damaged: " + error);
        return nullptr;
    }
    if (model.nodes.empty()) {
        ReportFileProblem(file, "glTF file with no node: nothing to load");
        return nullptr;
    }
    long long model_bytes = bytes.Size();
    for (const auto& buffer : model.buffers)
        model_bytes += static_cast<long long>(buffer.held.size());
    GltfLoad load(model, file, model_bytes);
    if (!model.lost_files.empty())
        load.Note("buffer file " + model.lost_files + " is missing or too short");
    auto root = load.Build(parent);
    if (!load.problem.empty())
        ReportFileProblem(file, "damaged gltf file, loaded what could be read: " + load.problem);
    return root;
}
