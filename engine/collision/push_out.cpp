#include "collision/push_out.h"

#include <algorithm>
#include <cmath>

namespace collision {

namespace {

// Only the deepest overlaps are weighed: the shortest push is found among all
// sets of up to three of them, and more rarely matter within a mover's radius.
constexpr std::size_t max_planes = 10;

// How far a push must go along an overlap's normal. Another mover deep inside
// is left a step at a time (it gives way too), within the longest push.
float Need(const Overlap& o, float step) {
    return (o.soft ? std::min(o.depth, step) : o.depth) + o.clearance;
}

// The shortest move lying on the planes of one, two or three overlaps; false
// when their normals leave it undetermined.
bool OnPlanes(const Overlap* const* planes, int count, float step, Vector& v) {
    const auto need = [step](const Overlap& o) { return Need(o, step); };
    if (count == 1) {
        v = planes[0]->n * need(*planes[0]);
        return true;
    }
    const Vector &a = planes[0]->n, &b = planes[1]->n;
    if (count == 2) {
        const float c = a.Dot(b), det = 1.0f - c * c;
        if (det < 1e-6f) return false; // nearly parallel
        const float da = need(*planes[0]), db = need(*planes[1]);
        v = a * ((da - c * db) / det) + b * ((db - c * da) / det);
        return true;
    }
    const Vector& d = planes[2]->n;
    const float det = a.Dot(b.Cross(d));
    if (std::abs(det) < 1e-4f) return false;
    v = (b.Cross(d) * need(*planes[0]) + d.Cross(a) * need(*planes[1]) +
         a.Cross(b) * need(*planes[2])) /
        det;
    return true;
}

} // namespace

bool LeastPushOut(const std::vector<Overlap>& overlaps, float max_push, bool hard_only,
                  Vector& push) {
    std::vector<const Overlap*> planes;
    bool overlapping = false;
    for (const Overlap& o : overlaps) {
        if (hard_only && o.soft) continue;
        planes.push_back(&o);
        overlapping = overlapping || o.depth > 0.0f;
    }
    push = {};
    if (!overlapping) return true;
    const float step = 0.9f * max_push;
    const auto need = [step](const Overlap& o) { return Need(o, step); };
    std::stable_sort(planes.begin(), planes.end(),
                     [&](const Overlap* l, const Overlap* r) { return need(*l) > need(*r); });
    // A push must clear every plane; it is sought among the deepest, each
    // direction once (the faces of a floor near the mover face much alike).
    std::vector<const Overlap*> deepest;
    for (const Overlap* o : planes) {
        if (deepest.size() == max_planes) break;
        const bool seen = std::any_of(deepest.begin(), deepest.end(),
                                      [&](const Overlap* d) { return d->n.Dot(o->n) > 0.9999f; });
        if (!seen) deepest.push_back(o);
    }

    const float tolerance = 1e-4f * max_push;
    const auto clears_all = [&](const Vector& v) {
        for (const Overlap* o : planes)
            if (!(o->n.Dot(v) >= need(*o) - tolerance)) return false;
        return true;
    };
    bool found = false;
    float best = max_push * max_push * (1.0f + 1e-3f);
    const auto consider = [&](const Overlap* const* set, int count) {
        Vector v;
        if (!OnPlanes(set, count, step, v)) return;
        const float length = v.Dot(v);
        if (length < best && clears_all(v)) best = length, push = v, found = true;
    };
    const std::size_t n = deepest.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Overlap* one[1] = {deepest[i]};
        consider(one, 1);
        for (std::size_t j = i + 1; j < n; ++j) {
            const Overlap* two[2] = {deepest[i], deepest[j]};
            consider(two, 2);
            for (std::size_t k = j + 1; k < n; ++k) {
                const Overlap* three[3] = {deepest[i], deepest[j], deepest[k]};
                consider(three, 3);
            }
        }
    }
    return found;
}

} // namespace collision
