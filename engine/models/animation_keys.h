// TAnimationKeys: the keyframes of one bone, one slot per frame of the animation.
// A slot's flags say which of its values are keys: bit 0 position, bit 1 scale,
// bit 2 rotation. Scale keys are kept but never used for posing.
#pragma once
#include <memory>
#include <vector>

class TAnimationKeys {
  public:
    int frames = 0; // slots run from 0 to frames
    std::vector<int> flags;
    std::vector<float> px, py, pz; // internal space: z negated
    std::vector<float> sx, sy, sz;
    std::vector<float> qw, qx, qy, qz; // stored as (-w, x, y, -z) of the file's rotation

    explicit TAnimationKeys(int frames = 0); // every slot zero
    std::shared_ptr<TAnimationKeys> Copy() const;
    // Whether frame is a slot and has the flag bit set.
    bool HasKey(int frame, int bit) const;
};
