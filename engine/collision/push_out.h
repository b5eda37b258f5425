// Push-out: where a mover that starts a sweep overlapping some destinations goes
// first. Every overlap (and every surface near enough to be pushed into) is a
// half-space the mover's centre must end in; the push is the shortest move into
// all of them at once, so that clearing one never drives the mover into another.
#pragma once
#include <vector>

#include "collision/kernel_math.h"

namespace collision {

// One destination near a mover's centre, seen as a plane: the centre must move
// by at least depth + clearance along unit normal n (a negative depth: it may
// come that much closer). soft: another mover, which gives way to the level.
struct Overlap {
    Vector n;
    float depth = 0.0f;
    float clearance = 0.0f;
    bool soft = false;
};

// The shortest push, no longer than max_push, that clears every overlap; false
// when there is none. When no overlap is deeper than 0, push is 0.
bool LeastPushOut(const std::vector<Overlap>& overlaps, float max_push, bool hard_only,
                  Vector& push);

} // namespace collision
