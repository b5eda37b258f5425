#include "collision/collision_pair.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "collision/col_tree.h"
#include "collision/collision_impact.h"
#include "collision/collision_info.h"
#include "collision/destination.h"
#include "collision/kernel_math.h"
#include "collision/mesh_collider.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"

std::vector<TCollisionPair> TCollisionPair::list;
std::array<TEntity::EntityList, TCollisionPair::type_count> TCollisionPair::ent_lists;
std::unordered_map<const TEntity*, TCollisionPair::Support> TCollisionPair::supports;
std::unordered_set<const TEntity*> TCollisionPair::fresh;
std::unordered_set<const TEntity*> TCollisionPair::swept;
std::unordered_set<const TEntity*> TCollisionPair::unplaced;
std::array<bool, TCollisionPair::type_count> TCollisionPair::is_source;
std::vector<TCollisionPair::RuleGrid> TCollisionPair::grids;

namespace {

using collision::CollisionInfo;
using collision::Destination;
using collision::Transform;
using collision::Vector;

bool Finite(const Vector& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const Transform& t) {
    return Finite(t.m.i) && Finite(t.m.j) && Finite(t.m.k) && Finite(t.v);
}

bool SamePlace(const Transform& a, const Transform& b) {
    return a.m.i == b.m.i && a.m.j == b.m.j && a.m.k == b.m.k && a.v == b.v;
}

// Whether ent lies below ancestor in the scene graph.
bool Descends(const TEntity& ent, const TEntity& ancestor) {
    for (auto p = ent.parent.lock(); p; p = p->parent.lock())
        if (p.get() == &ancestor) return true;
    return false;
}

Vector WorldPosition(const TEntity& ent) {
    return {ent.EntityX(1), ent.EntityY(1), ent.EntityZ(1)};
}

// The impact of the contact the kernel's result cells hold.
std::shared_ptr<TCollisionImpact> Impact(const std::shared_ptr<TEntity>& hit) {
    auto impact = std::make_shared<TCollisionImpact>();
    impact->x = CollisionInfo::col_coords.x;
    impact->y = CollisionInfo::col_coords.y;
    impact->z = CollisionInfo::col_coords.z;
    impact->nx = CollisionInfo::col_normal.x;
    impact->ny = CollisionInfo::col_normal.y;
    impact->nz = CollisionInfo::col_normal.z;
    impact->time = CollisionInfo::col_time;
    impact->ent = hit;
    if (auto* mesh = dynamic_cast<TMesh*>(hit.get()))
        impact->surf = mesh->GetSurface(CollisionInfo::col_surface);
    impact->tri = CollisionInfo::col_index;
    return impact;
}

} // namespace

int TCollisionPair::Collisions(int src_type, int des_type, int method, int response) {
    if (!ValidType(src_type) || !ValidType(des_type)) return 0;
    if (method < collision::METHOD_SPHERE || method > collision::METHOD_BOX)
        std::fprintf(stderr,
                     "Collisions: unknown method %d for types %d and %d (1 sphere, 2 polygons, 3 "
                     "box): the rule meets nothing\n",
                     method, src_type, des_type);
    if (response < collision::RESPONSE_STOP || response > collision::RESPONSE_SLIDE_XZ)
        std::fprintf(stderr,
                     "Collisions: unknown response %d for types %d and %d (1 stop, 2 slide, 3 "
                     "slide in x and z): movers slide with no limit\n",
                     response, src_type, des_type);
    auto rule = std::find_if(list.begin(), list.end(), [&](const TCollisionPair& p) {
        return p.src_type == src_type && p.des_type == des_type;
    });
    if (rule == list.end()) {
        list.push_back({src_type, des_type, method, response});
        return 0;
    }
    rule->col_method = method;
    rule->response = response;
    return 0;
}

int TCollisionPair::ClearCollisions() {
    list.clear();
    return 0;
}

void TCollisionPair::Join(const std::shared_ptr<TEntity>& ent) {
    // Set here rather than at start-up, so that nothing depends on the order in
    // which static objects are made.
    if (!TEntity::collision_hooks.join) TEntity::collision_hooks = {Join, Leave};
    ent_lists[ent->collision_type].push_back(ent);
    // A copy joins here with its source's type: its first sweep starts where it
    // stands at the first update, not where it was made or anywhere before.
    fresh.insert(ent.get());
}

void TCollisionPair::Leave(TEntity& ent) {
    Forget(ent);
    unplaced.erase(&ent);
    // Its impacts go with its type: nothing sweeps it to replace them any more.
    ent.no_collisions = 0;
    ent.collision.clear();
    std::erase_if(ent_lists[ent.collision_type],
                  [&ent](const std::shared_ptr<TEntity>& e) { return e.get() == &ent; });
}

int TCollisionPair::UpdateCollisions() {
    is_source.fill(false);
    for (const TCollisionPair& rule : list)
        is_source[rule.src_type] = true;
    swept.clear();
    BuildGrids();
    for (int type = 0; type < type_count; ++type) {
        // A sweep moves only its own mover, so the list is not edited meanwhile.
        for (const auto& mover : ent_lists[type]) {
            Sweep(*mover, type);
            if (is_source[type]) MoveInGrids(*mover);
        }
    }
    // The grids live for one update: they must not keep freed entities alive.
    for (RuleGrid& rule_grid : grids) {
        rule_grid.members.clear();
        rule_grid.entry.clear();
        rule_grid.built = false;
    }
    return 0;
}

void TCollisionPair::BuildGrids() {
    grids.resize(list.size());
    for (std::size_t r = 0; r < list.size(); ++r) {
        RuleGrid& rule_grid = grids[r];
        const auto& dests = ent_lists[list[r].des_type];
        rule_grid.built = dests.size() >= grid_min_destinations;
        rule_grid.entry.clear();
        rule_grid.members.clear();
        if (!rule_grid.built) continue;
        std::vector<collision::Box> boxes;
        boxes.reserve(dests.size());
        for (const auto& dest : dests) {
            rule_grid.entry[dest.get()] = static_cast<int>(boxes.size());
            rule_grid.members.push_back(dest);
            boxes.push_back(Reach(*dest, list[r].col_method));
        }
        rule_grid.grid.Build(boxes);
    }
}

void TCollisionPair::MoveInGrids(TEntity& ent) {
    for (std::size_t r = 0; r < list.size(); ++r) {
        if (!grids[r].built || list[r].des_type != ent.collision_type) continue;
        const auto entry = grids[r].entry.find(&ent);
        if (entry != grids[r].entry.end())
            grids[r].grid.Update(entry->second, Reach(ent, list[r].col_method));
    }
}

Transform TCollisionPair::Placed(const TEntity& dest) {
    Transform t = Destination::WorldTransform(dest);
    // A mover yet to be swept this update is met where it started: it is tested
    // against this mover's corrected place in its own turn. Met where it is
    // going, two movers that cross in one update would never meet.
    if (is_source[dest.collision_type] && !swept.contains(&dest) && !fresh.contains(&dest))
        t.v = {dest.old_x, dest.old_y, dest.old_z};
    return t;
}

collision::Box TCollisionPair::Reach(TEntity& dest, int method) {
    const Transform t = Placed(dest);
    collision::Box reach;
    switch (method) {
    case collision::METHOD_SPHERE:
        reach.Update(t.v);
        reach.Expand(std::max({dest.radius_x, dest.radius_y, 0.0f}));
        break;
    case collision::METHOD_BOX: {
        collision::Box box;
        box.Update({dest.box_x, dest.box_y, dest.box_z});
        box.Update({dest.box_x + dest.box_w, dest.box_y + dest.box_h, dest.box_z + dest.box_d});
        reach = box.Transformed(t.Unscaled());
        break;
    }
    case collision::METHOD_POLYGONS:
        if (auto* mesh = dynamic_cast<TMesh*>(&dest)) {
            mesh->col_tree->TreeCheck(*mesh);
            if (const auto* bounds = mesh->col_tree->c_col_tree->Bounds())
                reach = bounds->Transformed(t);
        }
        break;
    default:
        break; // never met
    }
    return reach;
}

bool TCollisionPair::Placeable(const TEntity& dest, const Transform& placed) {
    if (Finite(placed)) {
        if (!unplaced.empty()) unplaced.erase(&dest);
        return true;
    }
    if (unplaced.insert(&dest).second)
        std::fprintf(stderr,
                     "UpdateCollisions: a destination of type %d (%s \"%s\") stands at a place "
                     "that is not finite; nothing meets it until it is placed again\n",
                     dest.collision_type, dest.class_name.c_str(), dest.name.c_str());
    return false;
}

template <class Visit>
void TCollisionPair::ForEachDestination(const TEntity& mover, int type, CollisionInfo& state,
                                        const collision::Box& reach, Visit visit) {
    static std::vector<int> candidates;
    for (std::size_t r = 0; r < list.size(); ++r) {
        const TCollisionPair& rule = list[r];
        if (rule.src_type != type) continue;
        const auto& dests = ent_lists[rule.des_type];
        const auto test = [&](const std::shared_ptr<TEntity>& dest) {
            if (dest.get() == &mover || dest->Hidden()) return;
            const Transform placed = Placed(*dest);
            if (!Placeable(*dest, placed)) return;
            visit(*dest, rule, Destination::PrepareForMover(*dest, rule.col_method, state, placed));
        };
        if (!grids[r].built) {
            for (const auto& dest : dests)
                test(dest);
            continue;
        }
        grids[r].grid.Query(reach, candidates);
        for (int c : candidates)
            test(grids[r].members[static_cast<std::size_t>(c)]);
    }
}

collision::Box TCollisionPair::SweepReach(const CollisionInfo& state, bool along_path,
                                          float radii) {
    // The path in world units, widened by the largest radius times radii (a box
    // turns an upright ellipsoid with it) and a margin well beyond rounding and
    // the kernel's tolerance.
    const auto world = [&](const Vector& p) { return Vector{p.x, p.y * state.unsquash, p.z}; };
    collision::Box reach;
    reach.Update(world(state.path.o));
    if (along_path) reach.Update(world(state.path.At(1.0f)));
    const float size = std::max({std::abs(reach.a.x), std::abs(reach.a.y), std::abs(reach.a.z),
                                 std::abs(reach.b.x), std::abs(reach.b.y), std::abs(reach.b.z)});
    const float radius = std::max(state.radii.x, state.radii.y) * radii;
    reach.Expand(radius + 0.01f + 1e-5f * size);
    return reach;
}

void TCollisionPair::Carry(TEntity& mover) {
    const auto found = supports.find(&mover);
    if (found == supports.end()) return;
    Support& support = found->second;
    const auto ground = support.ground.lock();
    if (!ground || ground->Hidden()) {
        supports.erase(found);
        return;
    }
    const Transform placed = Destination::WorldTransform(*ground);
    if (!Finite(placed)) { // the ground went nowhere: the mover stays
        supports.erase(found);
        return;
    }
    if (SamePlace(placed, support.placed)) return;
    support.placed = placed;

    // Where the mover stood on the ground, where the ground is now. The ride is
    // swept with the mover's own move, from where it stood: a platform or a
    // spinning bar carries it no further than the level lets it go.
    if (Descends(mover, *ground)) return; // its parents carried it already
    const Vector carried = placed * support.local;
    const Vector old{mover.old_x, mover.old_y, mover.old_z};
    const Vector to = WorldPosition(mover) + (carried - old);
    mover.PositionEntity(to.x, to.y, to.z, 1);
}

bool TCollisionPair::GatherOverlaps(const TEntity& mover, int type, CollisionInfo& state,
                                    float radii, std::vector<collision::Overlap>& overlaps) {
    overlaps.clear();
    const float reach = radii * state.radius;
    ForEachDestination(mover, type, state, SweepReach(state, false, radii),
                       [&](TEntity& dest, const TCollisionPair& rule, const Destination& where) {
                           state.Overlaps(where.transform, where.tree, rule.col_method,
                                          is_source[dest.collision_type], reach, overlaps);
                       });
    return std::any_of(overlaps.begin(), overlaps.end(),
                       [](const collision::Overlap& o) { return o.depth > 0.0f; });
}

void TCollisionPair::PushOut(const TEntity& mover, int type, CollisionInfo& state) {
    // Most starts overlap nothing, which the parts within the mover's radius
    // show. Only then is all that a push (up to the radius) could run into
    // gathered: everything within twice the radius.
    static std::vector<collision::Overlap> overlaps;
    if (!GatherOverlaps(mover, type, state, 1.0f, overlaps)) return;
    GatherOverlaps(mover, type, state, 2.0f, overlaps);
    // All overlaps at once; when other movers ask for a push the level leaves no
    // room for, the level alone; when the level itself leaves none (a lift come
    // down on the mover), the mover is held where it stands.
    Vector push;
    if (!collision::LeastPushOut(overlaps, state.radius, false, push) &&
        !collision::LeastPushOut(overlaps, state.radius, true, push))
        return;
    if (push.Dot(push) > 0.0f) state.Restart(push);
}

void TCollisionPair::Sweep(TEntity& mover, int type) {
    swept.insert(&mover);
    mover.no_collisions = 0;
    mover.collision.clear();
    if (mover.Hidden()) return;
    // A copy starts where it is at its first update, and is moved out of what
    // it overlaps there (its source, to begin with) even standing still.
    const bool placed_anew = fresh.erase(&mover) != 0;
    if (placed_anew)
        mover.old_x = mover.EntityX(1), mover.old_y = mover.EntityY(1),
        mover.old_z = mover.EntityZ(1);

    Carry(mover);
    const Vector now = WorldPosition(mover);
    // Nowhere to sweep to: it waits where it is until it is placed again. A sweep
    // from nowhere starts where it stands.
    if (!Finite(now)) return;
    if (!Finite(Vector{mover.old_x, mover.old_y, mover.old_z}))
        mover.old_x = now.x, mover.old_y = now.y, mover.old_z = now.z;
    const Vector old{mover.old_x, mover.old_y, mover.old_z};
    // An entity that has not moved tests nothing.
    if (now == old && !placed_anew) return;

    CollisionInfo state(now, old, {mover.radius_x, mover.radius_y, mover.radius_x});
    // A start inside destinations (they moved into the mover since the last
    // update, or it was placed there) is moved out of them first.
    PushOut(mover, type, state);
    for (;;) {
        collision::Collision record;
        std::shared_ptr<TEntity> hit;
        int response = 0;
        ForEachDestination(
            mover, type, state, SweepReach(state, true, 1.0f),
            [&](TEntity& dest, const TCollisionPair& rule, const Destination& where) {
                if (!state.Detect(record, where.transform, where.tree, rule.col_method)) return;
                hit = dest.shared_from_this();
                response = rule.response;
            });
        if (!hit) break;
        const bool goes_on = state.Respond(record, response);
        mover.collision.push_back(Impact(hit));
        ++mover.no_collisions;
        if (!goes_on) break;
    }
    if (state.Final() && Finite(CollisionInfo::col_pos)) {
        const Vector& p = CollisionInfo::col_pos;
        mover.PositionEntity(p.x, p.y, p.z, 1);
    }
    const Vector placed = WorldPosition(mover);
    mover.old_x = placed.x, mover.old_y = placed.y, mover.old_z = placed.z;
    KeepSupport(mover, placed);
}

void TCollisionPair::KeepSupport(const TEntity& mover, const Vector& placed) {
    // The ground is what the mover last stood on: the contact whose normal
    // points most nearly up, if it is walkable. Another mover is no ground: it
    // may be placed anywhere at once, and would carry this one through walls.
    std::shared_ptr<TEntity> ground;
    float best = walkable_normal_y;
    for (const auto& impact : mover.collision) {
        if (impact->ny < best) continue;
        if (const auto ent = impact->ent.lock(); ent && is_source[ent->collision_type]) continue;
        if (auto ent = impact->ent.lock()) ground = ent, best = impact->ny;
    }
    if (!ground) {
        supports.erase(&mover);
        return;
    }
    const Transform at = Destination::WorldTransform(*ground);
    const Vector local = at.Inverse() * placed;
    if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(local.z)) {
        supports.erase(&mover);
        return;
    }
    supports[&mover] = {ground, at, local};
}

void TCollisionPair::Forget(const TEntity& ent) {
    supports.erase(&ent);
    fresh.erase(&ent);
}
