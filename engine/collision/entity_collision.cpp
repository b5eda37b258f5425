// TEntity's collision and picking methods: its collision type, ellipsoid and box,
// its impacts of the last update and its pick mode. The lists these join belong
// to TCollisionPair and TPick.
#include <cmath>
#include <cstdio>
#include <memory>

#include "collision/collision_impact.h"
#include "collision/collision_pair.h"
#include "collision/pick.h"
#include "core/entity.h"

namespace {

// The impact numbered index (from 1), or none when out of range.
const TCollisionImpact* ImpactAt(const TEntity& ent, int index) {
    // Bounded by no_collisions, not by the vector's size; index 0 or anything past the count gives
    // null.
    if (index < 1 || index > ent.no_collisions) return nullptr;
    return ent.collision[static_cast<std::size_t>(index) - 1].get();
}

// A field of that impact; its zero value when out of range.
template <class T> T ImpactField(const TEntity& ent, int index, T TCollisionImpact::*field) {
    const auto* impact = ImpactAt(ent, index);
    // T{} is 0 for numbers, an empty pointer for the entity and surface fields.
    return impact ? impact->*field : T{};
}

// Whether ent is still in the world: a freed entity (by FreeEntity or
// ClearWorld) has left the entity list for good, and joins no other list.
bool InWorld(const TEntity& ent) { return ent.link.has_value(); }

} // namespace

int TEntity::EntityType(int type, int recursive) {
    // A type outside 0..99, or a freed entity, leaves everything unchanged.
    if (!TCollisionPair::ValidType(type) || !InWorld(*this)) return 0;
    // Giving the type it already has skips Leave and Join, so its place in the type's list is
    // kept; the support and old position are still reset.
    if (type != collision_type) {
        if (collision_type != 0) TCollisionPair::Leave(*this);
        collision_type = type;
        if (type != 0) TCollisionPair::Join(shared_from_this());
    }
    TCollisionPair::Forget(*this); // swept from here on
    // The old position becomes the current world position, so the next sweep starts here instead
    // of from an earlier place.
    old_x = EntityX(1), old_y = EntityY(1), old_z = EntityZ(1);
    // Only 1 recurses; each child gets the same type and the same reset.
    if (recursive == 1) {
        for (const auto& child : child_list)
            child->EntityType(type, 1);
    }
    return 0;
}

int TEntity::GetEntityType() const { return collision_type; }

int TEntity::EntityRadius(float rx, float ry) {
    // Non-finite radii are reported and refused, leaving both radii as they were.
    if (!std::isfinite(rx) || !std::isfinite(ry)) {
        std::fprintf(stderr, "EntityRadius: radii %g, %g are not finite; the radii stay %g, %g\n",
                     rx, ry, radius_x, radius_y);
        return 0;
    }
    radius_x = rx;
    // A y radius of 0 means a sphere: EntityRadius(2, 0) gives radii 2 and 2.
    radius_y = ry != 0.0f ? ry : rx;
    return 0;
}

int TEntity::EntityBox(float x, float y, float z, float w, float h, float d) {
    // No checks: negative sizes are kept and later read as the box measured from its other side.
    box_x = x, box_y = y, box_z = z;
    box_w = w, box_h = h, box_d = d;
    return 0;
}

int TEntity::ResetEntity() {
    // Drops the support and this entity's impacts, and starts the next sweep from where it stands
    // now.
    TCollisionPair::Forget(*this);
    no_collisions = 0;
    collision.clear();
    old_x = EntityX(1), old_y = EntityY(1), old_z = EntityZ(1);
    return 0;
}

int TEntity::CountCollisions() const { return no_collisions; }

std::shared_ptr<TEntity> TEntity::EntityCollided(int type) const {
    // Searches this entity's own impacts first, then the impacts of every entity of that type for
    // one that names this entity, so a collision is found from either side.
    for (int i = 1; i <= no_collisions; ++i) {
        auto hit = CollisionEntity(i);
        if (hit && hit->collision_type == type) return hit;
    }
    // The second search indexes ent_lists by type, so it needs a valid type.
    if (!TCollisionPair::ValidType(type)) return nullptr;
    for (const auto& other : TCollisionPair::ent_lists[type]) {
        for (int j = 1; j <= other->no_collisions; ++j)
            if (other->CollisionEntity(j).get() == this) return other;
    }
    return nullptr;
}

float TEntity::CollisionX(int index) const {
    return ImpactField(*this, index, &TCollisionImpact::x);
}

float TEntity::CollisionY(int index) const {
    return ImpactField(*this, index, &TCollisionImpact::y);
}

float TEntity::CollisionZ(int index) const {
    return ImpactField(*this, index, &TCollisionImpact::z);
}

float TEntity::CollisionNX(int index) const {
    return ImpactField(*this, index, &TCollisionImpact::nx);
}

float TEntity::CollisionNY(int index) const {
    return ImpactField(*this, index, &TCollisionImpact::ny);
}

float TEntity::CollisionNZ(int index) const {
    return ImpactField(*this, index, &TCollisionImpact::nz);
}

float TEntity::CollisionTime(int index) const {
    return ImpactField(*this, index, &TCollisionImpact::time);
}

std::shared_ptr<TEntity> TEntity::CollisionEntity(int index) const {
    // An impacted entity that no longer exists gives null.
    return ImpactField(*this, index, &TCollisionImpact::ent).lock();
}

std::shared_ptr<TSurface> TEntity::CollisionSurface(int index) const {
    return ImpactField(*this, index, &TCollisionImpact::surf);
}

int TEntity::CollisionTriangle(int index) const {
    return ImpactField(*this, index, &TCollisionImpact::tri);
}

int TEntity::EntityPickMode(int mode, int obscurer) {
    if (!InWorld(*this)) return 0;
    // Joins or leaves TPick only when the mode crosses 0; moving between nonzero modes keeps its
    // place, while obscurer is stored every time.
    if (pick_mode == 0 && mode != 0) TPick::Join(shared_from_this());
    if (pick_mode != 0 && mode == 0) TPick::Leave(*this);
    pick_mode = mode;
    this->obscurer = obscurer;
    return 0;
}

std::shared_ptr<TEntity> TEntity::EntityPick(float range) {
    const auto self = shared_from_this();
    // The entity's local origin and local point (0, 0, range) in world space give the ends of a
    // pick with radius 0 along its z axis.
    TFormPoint(0, 0, 0, self, nullptr);
    const float ax = tformed_x, ay = tformed_y, az = tformed_z;
    TFormPoint(0, 0, range, self, nullptr);
    return TPick::Pick(ax, ay, az, tformed_x, tformed_y, tformed_z, 0.0f);
}
