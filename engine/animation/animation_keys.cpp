/*
 * Holds a bone's keys in a vector sorted by frame. Add appends as read and only flags the vector
 * unsorted when a key fails to come after the last one; Settle sorts and merges once, Put inserts
 * in place, and the searches binary-search the vector.
 */
#include "animation/animation_keys.h"

#include <algorithm>

namespace {

// The comparator for lower_bound; the frame is 64-bit so that upto + 1 in LastUpTo cannot
// overflow.
bool Before(const TAnimationKeys::Key& key, int64_t frame) { return key.frame < frame; }

// Copies the values other's flags name into key.
void CopyValues(TAnimationKeys::Key& key, const TAnimationKeys::Key& other) {
    using Key = TAnimationKeys::Key;
    if (other.flags & Key::POSITION) key.px = other.px, key.py = other.py, key.pz = other.pz;
    if (other.flags & Key::SCALE) key.sx = other.sx, key.sy = other.sy, key.sz = other.sz;
    if (other.flags & Key::ROTATION)
        key.qw = other.qw, key.qx = other.qx, key.qy = other.qy, key.qz = other.qz;
}

// Copies the values other names into key and adds its flags; a damaged file's
// sum wraps rather than overflows.
void Merge(TAnimationKeys::Key& key, const TAnimationKeys::Key& other) {
    key.flags =
        static_cast<int>(static_cast<unsigned>(key.flags) + static_cast<unsigned>(other.flags));
    CopyValues(key, other);
}

} // namespace

TAnimationKeys::TAnimationKeys(int frames) : frames(frames) {}

std::shared_ptr<TAnimationKeys> TAnimationKeys::Copy() const {
    return std::make_shared<TAnimationKeys>(*this);
}

void TAnimationKeys::Add(const Key& key) {
    // An equal frame also clears settled_, so that duplicates get merged.
    if (!keys.empty() && key.frame <= keys.back().frame) settled_ = false;
    keys.push_back(key);
}

void TAnimationKeys::Settle() {
    if (!settled_) {
        // stable_sort keeps the keys of one frame in reading order, so the later key's values win
        // in the merge.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const Key& a, const Key& b) { return a.frame < b.frame; });
        std::vector<Key> merged;
        for (const Key& key : keys) {
            if (!merged.empty() && merged.back().frame == key.frame) {
                Merge(merged.back(), key);
            } else {
                merged.push_back(key);
            }
        }
        keys = std::move(merged);
        settled_ = true;
    }
    if (!keys.empty()) frames = std::max(frames, keys.back().frame);
}

void TAnimationKeys::Put(const Key& key) {
    Settle();
    // Put settles first so that the binary search sees sorted, merged keys; here the flags are
    // or-ed, not summed as in Merge.
    const auto it = std::lower_bound(keys.begin(), keys.end(), int64_t{key.frame}, Before);
    if (it != keys.end() && it->frame == key.frame) {
        it->flags |= key.flags;
        CopyValues(*it, key);
    } else {
        keys.insert(it, key);
    }
    frames = std::max(frames, key.frame);
}

const TAnimationKeys::Key* TAnimationKeys::At(int frame) const {
    const auto it = std::lower_bound(keys.begin(), keys.end(), int64_t{frame}, Before);
    return it != keys.end() && it->frame == frame ? &*it : nullptr;
}

const TAnimationKeys::Key* TAnimationKeys::LastUpTo(int bit, int64_t upto, int64_t first) const {
    // lower_bound at upto + 1 lands just past every key at or before upto, and the walk back stops
    // below first. For example, with keys at 0, 5 and 10 and upto 7, the walk starts at 5.
    auto it = std::lower_bound(keys.begin(), keys.end(), upto + 1, Before);
    while (it != keys.begin()) {
        --it;
        if (it->frame < first) break;
        if (it->flags & bit) return &*it;
    }
    return nullptr;
}

const TAnimationKeys::Key* TAnimationKeys::FirstFrom(int bit, int64_t from, int64_t last) const {
    for (auto it = std::lower_bound(keys.begin(), keys.end(), from, Before);
         it != keys.end() && it->frame <= last; ++it)
        if (it->flags & bit) return &*it;
    return nullptr;
}
