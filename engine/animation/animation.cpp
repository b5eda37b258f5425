#include "animation/animation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "animation/animation_keys.h"
#include "animation/bone.h"
#include "core/quaternion.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"

namespace {

struct Pose {
    float x, y, z;
    float qw, qx, qy, qz;
};

using Key = TAnimationKeys::Key;

// The key at or before f within first..last, wrapping round to the last key of
// the range; none for a bone without keys (freed).
const Key* PreviousKey(const TAnimationKeys* keys, int bit, int64_t f, int first, int last) {
    if (!keys) return nullptr;
    if (const Key* key = keys->LastUpTo(bit, f, first)) return key;
    return keys->LastUpTo(bit, last, first);
}

// The key after f within first..last, wrapping round to the first key of the range.
const Key* NextKey(const TAnimationKeys* keys, int bit, int64_t f, int first, int last) {
    if (!keys) return nullptr;
    if (const Key* key = keys->FirstFrom(bit, f + 1, last)) return key;
    return keys->FirstFrom(bit, first, last);
}

const Key* FirstKey(const TAnimationKeys* keys, int bit, int first, int last) {
    return keys ? keys->FirstFrom(bit, first, last) : nullptr;
}

// The rest pose in the keys' axes: the file's quaternion (w, x, y, z) becomes
// (-w, x, y, -z), as every rotation key is stored.
Pose RestPose(const TBone& bone) {
    return {bone.n_px, bone.n_py, bone.n_pz, -bone.n_qw, bone.n_qx, bone.n_qy, -bone.n_qz};
}

void SetPosition(Pose& pose, const Key& key) { pose.x = key.px, pose.y = key.py, pose.z = key.pz; }

void SetRotation(Pose& pose, const Key& key) {
    pose.qw = key.qw, pose.qx = key.qx, pose.qy = key.qy, pose.qz = key.qz;
}

// The two keys a frame lies between. A search that wrapped round found a key on
// the wrong side of the frame: before the first key or after the last the frame
// holds the nearest key, rather than running the line through both outwards.
struct Span {
    const Key* prev;
    const Key* next;
    float tp, tn;
};

std::optional<Span> KeySpan(const TAnimationKeys* keys, int bit, float frame, int64_t f, int first,
                            int last) {
    const Key* prev = PreviousKey(keys, bit, f, first, last);
    const Key* next = NextKey(keys, bit, f, first, last);
    if (!prev || !next) return std::nullopt;
    float tp = frame - static_cast<float>(prev->frame);
    float tn = static_cast<float>(next->frame) - frame;
    if (tp < 0) prev = next, tp = 0, tn = 0;
    if (tn < 0) next = prev, tp = 0, tn = 0;
    return Span{prev, next, tp, tn};
}

// Between the keys before and after frame, f being its whole part.
Pose InterpolatedPose(const TBone& bone, float frame, int64_t f, int first, int last) {
    const TAnimationKeys* keys = bone.keys.get();
    Pose pose = RestPose(bone);
    if (const auto s = KeySpan(keys, Key::POSITION, frame, f, first, last)) {
        Pose a = pose, b = pose;
        SetPosition(a, *s->prev);
        SetPosition(b, *s->next);
        pose.x = a.x, pose.y = a.y, pose.z = a.z;
        if (s->tp + s->tn != 0.0f) {
            pose.x = a.x + (b.x - a.x) / (s->tp + s->tn) * s->tp;
            pose.y = a.y + (b.y - a.y) / (s->tp + s->tn) * s->tp;
            pose.z = a.z + (b.z - a.z) / (s->tp + s->tn) * s->tp;
        }
    }
    if (const auto s = KeySpan(keys, Key::ROTATION, frame, f, first, last)) {
        Pose a = pose, b = pose;
        SetRotation(a, *s->prev);
        SetRotation(b, *s->next);
        pose.qw = a.qw, pose.qx = a.qx, pose.qy = a.qy, pose.qz = a.qz;
        if (s->tp + s->tn != 0.0f)
            TQuaternion::Slerp(a.qw, a.qx, a.qy, a.qz, b.qw, b.qx, b.qy, b.qz, pose.qw, pose.qx,
                               pose.qy, pose.qz, s->tp * (1.0f / (s->tp + s->tn)));
    }
    return pose;
}

// From the last pose towards the first keys of first..last.
Pose BlendedPose(const TBone& bone, float t, int first, int last) {
    const TAnimationKeys* keys = bone.keys.get();
    const float u = 1.0f - t;
    Pose pose = RestPose(bone);
    if (const Key* p = FirstKey(keys, Key::POSITION, first, last)) {
        Pose target = pose;
        SetPosition(target, *p);
        pose.x = bone.kx, pose.y = bone.ky, pose.z = bone.kz;
        if (t + u != 0.0f) {
            pose.x = bone.kx + (target.x - bone.kx) / (t + u) * t;
            pose.y = bone.ky + (target.y - bone.ky) / (t + u) * t;
            pose.z = bone.kz + (target.z - bone.kz) / (t + u) * t;
        }
    }
    if (const Key* r = FirstKey(keys, Key::ROTATION, first, last)) {
        Pose target = pose;
        SetRotation(target, *r);
        pose.qw = bone.kqw, pose.qx = bone.kqx, pose.qy = bone.kqy, pose.qz = bone.kqz;
        if (t + u != 0.0f)
            TQuaternion::Slerp(bone.kqw, bone.kqx, bone.kqy, bone.kqz, target.qw, target.qx,
                               target.qy, target.qz, pose.qw, pose.qx, pose.qy, pose.qz,
                               (1.0f / (t + u)) * t);
    }
    return pose;
}

// The bones a pass poses, by address, with their turn in it.
class PoseOrder {
  public:
    explicit PoseOrder(const std::vector<std::shared_ptr<TEntity>>& bones) {
        for (std::size_t k = 0; k < bones.size(); ++k)
            turns_.emplace_back(bones[k].get(), k);
        std::sort(turns_.begin(), turns_.end());
    }
    // Whether ent is posed after the bone of turn k.
    bool PosedAfter(const TEntity* ent, std::size_t k) const {
        const auto it = std::lower_bound(turns_.begin(), turns_.end(), std::pair{ent, k});
        return it != turns_.end() && it->first == ent && it->second > k;
    }

  private:
    std::vector<std::pair<const TEntity*, std::size_t>> turns_;
};

// Puts the bone of turn k in the pose: its fields, its world matrix and its
// skeleton-space matrices, then the entities hanging from it. A child bone posed
// later in the pass is left to its own turn, which places it whole.
void ApplyPose(TBone& bone, const Pose& pose, const PoseOrder& order, std::size_t k) {
    float a1 = 0, a2 = 0, a3 = 0;
    TQuaternion::QuatToEuler(pose.qw, pose.qx, pose.qy, pose.qz, a1, a2, a3);
    bone.rx = -a1, bone.ry = a2, bone.rz = a3;
    bone.px = pose.x, bone.py = pose.y, bone.pz = pose.z;
    bone.Place(pose.x, pose.y, pose.z, pose.qw, pose.qx, pose.qy, pose.qz);
    for (const auto& child : bone.child_list) {
        if (order.PosedAfter(child.get(), k)) continue;
        child->mat = bone.mat;
        child->UpdateMat(0);
        TEntity::UpdateChildren(*child);
    }
}

TMesh* AnimatedMesh(const std::shared_ptr<TEntity>& ent) {
    auto* mesh = dynamic_cast<TMesh*>(ent.get());
    return mesh && mesh->anim != 0 ? mesh : nullptr;
}

template <class PoseOf> void PoseBones(TMesh& mesh, PoseOf pose_of) {
    mesh.anim_render = 1;
    const PoseOrder order(mesh.bones);
    for (std::size_t k = 0; k < mesh.bones.size(); ++k) {
        auto* bone = dynamic_cast<TBone*>(mesh.bones[k].get());
        if (bone) ApplyPose(*bone, pose_of(*bone), order, k);
    }
    TAnimation::VertexDeform(mesh);
}

} // namespace

int TAnimation::AnimateMesh(const std::shared_ptr<TEntity>& ent, float frame, int first, int last) {
    TMesh* mesh = AnimatedMesh(ent);
    if (!mesh) return 0;
    if (frame > static_cast<float>(last)) frame = static_cast<float>(last);
    if (!(frame >= static_cast<float>(first))) frame = static_cast<float>(first); // NaN too
    // Whole part, in 64 bits: a frame near the int range's ends may round past it.
    const auto f = static_cast<int64_t>(frame);
    PoseBones(*mesh, [&](TBone& bone) {
        const Pose pose = InterpolatedPose(bone, frame, f, first, last);
        bone.kx = pose.x, bone.ky = pose.y, bone.kz = pose.z;
        bone.kqw = pose.qw, bone.kqx = pose.qx, bone.kqy = pose.qy, bone.kqz = pose.qz;
        return pose;
    });
    return 0;
}

int TAnimation::AnimateMesh2(const std::shared_ptr<TEntity>& ent, float blend, int first,
                             int last) {
    TMesh* mesh = AnimatedMesh(ent);
    if (!mesh) return 0;
    PoseBones(*mesh, [&](TBone& bone) { return BlendedPose(bone, blend, first, last); });
    return 0;
}

int TAnimation::VertexDeform(TMesh& mesh) {
    // Bone number k (from 1) carries vertices by tform of element k - 1; a number
    // with no bone behind it holds its share of the vertex at rest.
    std::vector<const TMatrix*> tform(mesh.bones.size() + 1, nullptr);
    for (std::size_t k = 0; k < mesh.bones.size(); ++k)
        if (auto* bone = dynamic_cast<TBone*>(mesh.bones[k].get())) tform[k + 1] = &bone->tform_mat;
    auto matrix = [&](int number) -> const TMatrix* {
        return number > 0 && number < static_cast<int>(tform.size())
                   ? tform[static_cast<std::size_t>(number)]
                   : nullptr;
    };

    const auto& surfaces = *mesh.surf_list;
    const std::size_t count = std::min(surfaces.size(), mesh.anim_surf_list.size());
    for (std::size_t s = 0; s < count; ++s) {
        TSurface& anim = *mesh.anim_surf_list[s];
        const TSurface& rest = *surfaces[s];
        anim.reset_vbo |= TSurface::RESET_COORDS;
        const std::array<const std::vector<int>*, 4> number_lists = {
            &anim.vert_bone1_no, &anim.vert_bone2_no, &anim.vert_bone3_no, &anim.vert_bone4_no};
        const std::array<const std::vector<float>*, 4> weight_lists = {
            &anim.vert_weight1, &anim.vert_weight2, &anim.vert_weight3, &anim.vert_weight4};
        int verts =
            std::min({anim.no_verts, rest.no_verts, static_cast<int>(anim.vert_coords.size() / 3),
                      static_cast<int>(rest.vert_coords.size() / 3)});
        for (std::size_t b = 0; b < 4; ++b)
            verts = std::min({verts, static_cast<int>(number_lists[b]->size()),
                              static_cast<int>(weight_lists[b]->size())});
        // Plain pointers from here on, once every array is known to be long enough:
        // this loop is most of a pose's time.
        std::array<const int*, 4> numbers{};
        std::array<const float*, 4> weights{};
        for (std::size_t b = 0; b < 4; ++b)
            numbers[b] = number_lists[b]->data(), weights[b] = weight_lists[b]->data();
        const float* from = rest.vert_coords.data();
        float* to = anim.vert_coords.data();
        for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(verts, 0)); ++i) {
            if (numbers[0][i] == 0) continue;
            const float x = from[3 * i], y = from[3 * i + 1], z = from[3 * i + 2];
            float sx = 0, sy = 0, sz = 0;
            for (std::size_t b = 0; b < 4 && numbers[b][i] != 0; ++b) {
                const float w = weights[b][i];
                const TMatrix* m = matrix(numbers[b][i]);
                if (!m) {
                    sx += x * w, sy += y * w, sz += z * w;
                    continue;
                }
                const auto& g = m->grid;
                sx += (g[0][0] * x + g[1][0] * y + g[2][0] * z + g[3][0]) * w;
                sy += (g[0][1] * x + g[1][1] * y + g[2][1] * z + g[3][1]) * w;
                sz += (g[0][2] * x + g[1][2] * y + g[2][2] * z + g[3][2]) * w;
            }
            to[3 * i] = sx, to[3 * i + 1] = sy, to[3 * i + 2] = sz;
        }
    }
    return 0;
}
