/*
 * Sizes every key array to frames+1 zeroed slots, copies key sets whole, and tests the flag bits
 * of a slot.
 */
#include "models/animation_keys.h"

TAnimationKeys::TAnimationKeys(int frames) : frames(frames) {
    const auto slots = static_cast<std::size_t>(frames) + 1;
    flags.assign(slots, 0);
    for (auto* values : {&px, &py, &pz, &sx, &sy, &sz, &qw, &qx, &qy, &qz})
        values->assign(slots, 0.0f);
}

std::shared_ptr<TAnimationKeys> TAnimationKeys::Copy() const {
    return std::make_shared<TAnimationKeys>(*this);
}

bool TAnimationKeys::HasKey(int frame, int bit) const {
    // Frame -1 or frames+1 gives false before flags is indexed.
    return frame >= 0 && frame <= frames && (flags[static_cast<std::size_t>(frame)] & bit) != 0;
}
