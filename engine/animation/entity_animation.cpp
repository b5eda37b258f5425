// The animation state every entity carries: choosing and timing sequences, and
// the sequences and keys a program adds. Only meshes the model loader marked as
// animated are ever posed (TAnimation).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>

#include "animation/animation.h"
#include "animation/animation_keys.h"
#include "animation/bone.h"
#include "core/entity.h"
#include "core/flags.h"
#include "core/matrix.h"
#include "geometry/mesh.h"
#include "platform/filesystem.h"
#include "readers/loader_b3d.h"

namespace {

bool HasSequence(const TEntity& ent, int seq) {
    return seq >= 0 && seq < static_cast<int>(ent.anim_seqs_first.size()) &&
           seq < static_cast<int>(ent.anim_seqs_last.size());
}

// Frame sums and differences are held within the int range rather than wrapping round.
int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

TMesh* AnimatedMesh(TEntity& ent) {
    auto* mesh = dynamic_cast<TMesh*>(&ent);
    return mesh && mesh->anim != 0 ? mesh : nullptr;
}

// The animated mesh a bone's keys belong to: the nearest one above it that lists it.
TMesh* OwnerOf(const TBone& bone) {
    for (auto ent = bone.parent.lock(); ent; ent = ent->parent.lock()) {
        TMesh* mesh = AnimatedMesh(*ent);
        if (mesh && std::any_of(mesh->bones.begin(), mesh->bones.end(),
                                [&](const auto& b) { return b.get() == &bone; }))
            return mesh;
    }
    return nullptr;
}

// Appends first..last as a new sequence and stretches sequence 0 over it.
int AppendSequence(TEntity& ent, int first, int last) {
    ++ent.no_seqs;
    const auto size = static_cast<std::size_t>(ent.no_seqs) + 1;
    ent.anim_seqs_first.resize(size);
    ent.anim_seqs_last.resize(size);
    ent.anim_seqs_first[size - 1] = first;
    ent.anim_seqs_last[size - 1] = last;
    ent.anim_seqs_last[0] = std::max(ent.anim_seqs_last[0], last);
    return ent.no_seqs;
}

// The quaternion that QuatToMat turns into the rotation part of m, in the axes
// keys are stored in; m must be a pure rotation.
void RotationOf(const TMatrix& m, TAnimationKeys::Key& key) {
    const auto& g = m.grid;
    const float trace = g[0][0] + g[1][1] + g[2][2];
    float w, x, y, z;
    if (trace > 0) {
        const float s = std::sqrt(trace + 1) * 2; // 4w
        w = s / 4, x = (g[2][1] - g[1][2]) / s, y = (g[0][2] - g[2][0]) / s;
        z = (g[1][0] - g[0][1]) / s;
    } else if (g[0][0] > g[1][1] && g[0][0] > g[2][2]) {
        const float s = std::sqrt(1 + g[0][0] - g[1][1] - g[2][2]) * 2; // 4x
        w = (g[2][1] - g[1][2]) / s, x = s / 4, y = (g[0][1] + g[1][0]) / s;
        z = (g[0][2] + g[2][0]) / s;
    } else if (g[1][1] > g[2][2]) {
        const float s = std::sqrt(1 + g[1][1] - g[0][0] - g[2][2]) * 2; // 4y
        w = (g[0][2] - g[2][0]) / s, x = (g[0][1] + g[1][0]) / s, y = s / 4;
        z = (g[1][2] + g[2][1]) / s;
    } else {
        const float s = std::sqrt(1 + g[2][2] - g[0][0] - g[1][1]) * 2; // 4z
        w = (g[1][0] - g[0][1]) / s, x = (g[0][2] + g[2][0]) / s, y = (g[1][2] + g[2][1]) / s;
        z = s / 4;
    }
    key.qw = w, key.qx = x, key.qy = y, key.qz = z;
}

// The bone's local position, rotation and scale as they stand, for the flags given.
void KeyBone(TBone& bone, int frame, int flags) {
    TAnimationKeys::Key key;
    key.frame = frame;
    key.flags = flags;
    key.px = bone.px, key.py = bone.py, key.pz = bone.pz;
    key.sx = bone.sx, key.sy = bone.sy, key.sz = bone.sz;
    if (flags & TAnimationKeys::Key::ROTATION) {
        TMatrix turn;
        turn.LoadIdentity();
        turn.Rotate(bone.rx, bone.ry, bone.rz);
        RotationOf(turn, key);
    }
    bone.keys->Put(key);
}

void ReportUnread(const std::string& file, const std::string& why) {
    ReportFileProblem(file, "no animation sequence loaded: " + why);
}

// Every bone with keys in the hierarchy below ent, ent included.
void CollectBones(const std::shared_ptr<TEntity>& ent, std::vector<TBone*>& bones) {
    if (auto* bone = dynamic_cast<TBone*>(ent.get()); bone && bone->keys) bones.push_back(bone);
    for (const auto& child : ent->child_list)
        CollectBones(child, bones);
}

// The last frame of the animation a loaded hierarchy holds: its meshes' whole
// animations, and at least its last key.
int64_t LastFrameOf(const std::shared_ptr<TEntity>& ent, const std::vector<TBone*>& bones) {
    int64_t last = 0;
    for (const TBone* bone : bones)
        if (!bone->keys->keys.empty())
            last = std::max<int64_t>(last, bone->keys->keys.back().frame);
    std::vector<const TEntity*> pending = {ent.get()};
    while (!pending.empty()) {
        const TEntity* e = pending.back();
        pending.pop_back();
        if (e->anim != 0) last = std::max<int64_t>(last, e->anim_seqs_last[0]);
        for (const auto& child : e->child_list)
            pending.push_back(child.get());
    }
    return last;
}

// Copies the keys of source bones onto the mesh's bones of the same name, offset
// frames later; the number of bones that gave keys.
int CopyKeys(TMesh& mesh, const std::vector<TBone*>& from, int offset) {
    std::map<std::string, TBone*> by_name;
    for (const auto& ent : mesh.bones)
        if (auto* bone = dynamic_cast<TBone*>(ent.get()); bone && bone->keys)
            by_name.emplace(bone->name, bone);
    int matched = 0;
    for (const TBone* source : from) {
        const auto it = by_name.find(source->name);
        if (it == by_name.end() || source->keys->keys.empty()) continue;
        ++matched;
        for (TAnimationKeys::Key key : source->keys->keys) {
            key.frame += offset;
            it->second->keys->Put(key);
        }
    }
    return matched;
}

} // namespace

int TEntity::AddAnimSeq(int length) {
    if (!AnimatedMesh(*this) || length < 0) return -1;
    const int64_t first = int64_t{anim_seqs_last[0]} + 1;
    if (first + length > INT_MAX) return -1;
    return AppendSequence(*this, static_cast<int>(first), static_cast<int>(first + length));
}

int TEntity::SetAnimKey(int frame, int pos, int rot, int scale) {
    using Key = TAnimationKeys::Key;
    const int flags =
        (pos ? Key::POSITION : 0) | (rot ? Key::ROTATION : 0) | (scale ? Key::SCALE : 0);
    if (frame < 0 || flags == 0) return 0;
    std::vector<TBone*> bones;
    TMesh* mesh = AnimatedMesh(*this);
    if (auto* bone = dynamic_cast<TBone*>(this)) {
        mesh = OwnerOf(*bone);
        bones.push_back(bone);
    } else if (mesh) {
        for (const auto& ent : mesh->bones)
            if (auto* b = dynamic_cast<TBone*>(ent.get())) bones.push_back(b);
    }
    std::erase_if(bones, [](const TBone* b) { return !b->keys; }); // freed bones keep none
    if (!mesh || bones.empty()) return 0;
    for (TBone* bone : bones)
        KeyBone(*bone, frame, flags);
    mesh->anim_seqs_last[0] = std::max(mesh->anim_seqs_last[0], frame);
    return 1;
}

// The file is read whole, as LoadAnimMesh would, and freed once its keys are copied.
int TEntity::LoadAnimSeq(const std::string& file) {
    TMesh* mesh = AnimatedMesh(*this);
    if (!mesh) {
        ReportUnread(file, "the entity it was asked for is not an animated mesh");
        return -1;
    }
    std::shared_ptr<TEntity> loaded;
    try {
        loaded = TModel::LoadB3DHierarchy(file);
    } catch (const VantorError& error) {
        const std::string what = error.what();
        ReportUnread(file, what.substr(0, what.size() - std::min(what.size(), file.size() + 2)));
        return -1;
    }
    if (!loaded) {
        ReportUnread(file, "the file holds no model");
        return -1;
    }
    std::vector<TBone*> bones;
    CollectBones(loaded, bones);
    const int64_t first = int64_t{anim_seqs_last[0]} + 1;
    const int64_t last = first + LastFrameOf(loaded, bones);
    int result = -1;
    if (last > INT_MAX) {
        ReportUnread(file, "its frames would run past the last frame number");
    } else if (CopyKeys(*mesh, bones, static_cast<int>(first)) == 0) {
        ReportUnread(file, "none of its bones has the name of a bone of the model");
    } else {
        result = AppendSequence(*this, static_cast<int>(first), static_cast<int>(last));
    }
    loaded->FreeEntity();
    return result;
}

int TEntity::ExtractAnimSeq(int first_frame, int last_frame, int seq) {
    if (!HasSequence(*this, seq)) return 0;
    const int offset = seq != 0 ? anim_seqs_first[static_cast<std::size_t>(seq)] : 0;
    ++no_seqs;
    const auto size = static_cast<std::size_t>(no_seqs) + 1;
    anim_seqs_first.resize(size);
    anim_seqs_last.resize(size);
    anim_seqs_first[size - 1] = ClampToInt(int64_t{first_frame} + offset);
    anim_seqs_last[size - 1] = ClampToInt(int64_t{last_frame} + offset);
    return no_seqs;
}

int TEntity::Animate(int mode, float speed, int seq, int trans) {
    if (!HasSequence(*this, seq)) return 0;
    anim_mode = mode;
    anim_speed = speed;
    anim_seq = seq;
    anim_trans = trans;
    anim_time = static_cast<float>(anim_seqs_first[static_cast<std::size_t>(seq)]);
    anim_update = 1;
    if (trans > 0) anim_time = 0; // the blend fraction
    return 0;
}

// The time wraps round the sequence into (first, last], or from below into
// [first, last]; done in one step, so that a huge time cannot stall.
int TEntity::SetAnimTime(float time, int seq) {
    if (!HasSequence(*this, seq)) return 0;
    anim_mode = -1;
    anim_speed = 0;
    anim_seq = seq;
    anim_trans = 0;
    anim_update = 0;
    const int first = anim_seqs_first[static_cast<std::size_t>(seq)];
    const int last = anim_seqs_last[static_cast<std::size_t>(seq)];
    const double length = static_cast<double>(last) - first;
    double frame = static_cast<double>(time) + first;
    if (length > 0 && frame > last) frame -= std::ceil((frame - last) / length) * length;
    if (length > 0 && frame < first) frame += std::ceil((first - frame) / length) * length;
    TAnimation::AnimateMesh(shared_from_this(), static_cast<float>(frame), first, last);
    anim_time = static_cast<float>(frame);
    return 0;
}

int TEntity::AnimSeq() const { return anim_seq; }

int TEntity::AnimLength() const {
    const auto seq = static_cast<std::size_t>(anim_seq);
    return ClampToInt(int64_t{anim_seqs_last[seq]} - anim_seqs_first[seq]);
}

float TEntity::AnimTime() const {
    if (anim_trans < 1 && (anim_mode > 0 || anim_mode == -1))
        return anim_time - static_cast<float>(anim_seqs_first[static_cast<std::size_t>(anim_seq)]);
    return 0;
}

// Only what really moves: an entity without an animation (a cube given Animate)
// or a sequence of no length plays nothing, whatever its mode.
int TEntity::Animating() const {
    if (anim == 0) return 0;
    return anim_trans >= 1 || (anim_mode > 0 && AnimLength() > 0) ? 1 : 0;
}
