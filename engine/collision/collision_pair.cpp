#include "collision/collision_pair.h"

#include <algorithm>

#include "collision/collision_impact.h"
#include "collision/collision_info.h"
#include "collision/destination.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"

std::vector<TCollisionPair> TCollisionPair::list;
std::array<TEntity::EntityList, TCollisionPair::type_count> TCollisionPair::ent_lists;

namespace {

using collision::CollisionInfo;
using collision::Vector;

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
}

void TCollisionPair::Leave(TEntity& ent) {
    std::erase_if(ent_lists[ent.collision_type],
                  [&ent](const std::shared_ptr<TEntity>& e) { return e.get() == &ent; });
}

int TCollisionPair::UpdateCollisions() {
    for (int type = 0; type < type_count; ++type) {
        // A sweep moves only its own mover, so the list is not edited meanwhile.
        for (const auto& mover : ent_lists[type])
            Sweep(*mover, type);
    }
    return 0;
}

void TCollisionPair::Sweep(TEntity& mover, int type) {
    mover.no_collisions = 0;
    mover.collision.clear();
    if (mover.Hidden()) return;

    const Vector now = WorldPosition(mover);
    const Vector old{mover.old_x, mover.old_y, mover.old_z};
    // An entity that has not moved tests nothing.
    if (now == old) return;

    CollisionInfo state(now, old, {mover.radius_x, mover.radius_y, mover.radius_x});
    for (;;) {
        collision::Collision record;
        std::shared_ptr<TEntity> hit;
        int response = 0;
        for (const TCollisionPair& rule : list) {
            if (rule.src_type != type) continue;
            for (const auto& dest : ent_lists[rule.des_type]) {
                if (dest.get() == &mover || dest->Hidden()) continue;
                const auto where = collision::Destination::Prepare(*dest, rule.col_method, state);
                if (!state.Detect(record, where.transform, where.tree, rule.col_method)) continue;
                hit = dest;
                response = rule.response;
            }
        }
        if (!hit) break;
        const bool goes_on = state.Respond(record, response);
        mover.collision.push_back(Impact(hit));
        ++mover.no_collisions;
        if (!goes_on) break;
    }
    if (state.Final()) {
        const Vector& p = CollisionInfo::col_pos;
        mover.PositionEntity(p.x, p.y, p.z, 1);
    }
    const Vector placed = WorldPosition(mover);
    mover.old_x = placed.x, mover.old_y = placed.y, mover.old_z = placed.z;
}
