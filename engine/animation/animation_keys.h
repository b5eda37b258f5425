// TAnimationKeys: the keyframes of one bone, kept only where the file gives one,
// sorted by frame. A key's flags say which of its values are set (Key::POSITION,
// SCALE, ROTATION). Scale keys are kept but never used for posing.
// Memory and search time follow the number of keys, not the frame numbers.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class TAnimationKeys {
  public:
    struct Key {
        // Which values a key sets, combinable bits.
        enum Flag : int { POSITION = 1, SCALE = 2, ROTATION = 4 };
        int frame = 0;
        int flags = 0;
        float px = 0, py = 0, pz = 0; // internal space: z negated
        float sx = 0, sy = 0, sz = 0;
        float qw = 0, qx = 0, qy = 0, qz = 0; // stored as (-w, x, y, -z) of the file's rotation
    };

    int frames = 0; // the last frame of the animation the keys belong to
    std::vector<Key> keys;

    explicit TAnimationKeys(int frames = 0);
    std::shared_ptr<TAnimationKeys> Copy() const;

    // Adds a key as read; Settle must run before the keys are searched.
    void Add(const Key& key);
    // Sorts the keys by frame and merges those of one frame: their flags add up and
    // each value named by a later key replaces the earlier one. frames grows to
    // cover the last key.
    void Settle();
    // Writes key in at its frame, sorted: the values its flags name replace those
    // of a key already there, whose flags gain key's; frames grows to cover it.
    void Put(const Key& key);

    // The key at frame, or none.
    const Key* At(int frame) const;
    // The key with bit of highest frame in first..upto, or none.
    const Key* LastUpTo(int bit, int64_t upto, int64_t first) const;
    // The key with bit of lowest frame in from..last, or none.
    const Key* FirstFrom(int bit, int64_t from, int64_t last) const;

  private:
    bool settled_ = true;
};
