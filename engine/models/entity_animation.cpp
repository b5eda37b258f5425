// The animation state every entity carries: choosing and timing sequences. Only
// meshes the model loader marked as animated are ever posed (TAnimation).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "core/entity.h"
#include "models/animation.h"

namespace {

bool HasSequence(const TEntity& ent, int seq) {
    return seq >= 0 && seq < static_cast<int>(ent.anim_seqs_first.size()) &&
           seq < static_cast<int>(ent.anim_seqs_last.size());
}

// Frame sums and differences are held within the int range rather than wrapping round.
int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

} // namespace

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

int TEntity::Animating() const { return anim_trans >= 1 || anim_mode > 0 ? 1 : 0; }
