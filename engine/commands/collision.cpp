// Collision commands: the rules forward to TCollisionPair, everything about one
// entity to TEntity. A missing entity is left alone and reads 0 or none.
#include "vantor.h"

#include "collision/collision_pair.h"

// The collision rules take no entity, so Collisions and ClearCollisions always forward.
int Collisions(int src_type, int des_type, int method, int response) {
    return TCollisionPair::Collisions(src_type, des_type, method, response);
}
int ClearCollisions() { return TCollisionPair::ClearCollisions(); }

// recursive is passed through unchanged; what it reaches is left to TEntity.
int EntityType(const EntityPtr& ent, int type, int recursive) {
    return ent ? ent->EntityType(type, recursive) : 0;
}
int GetEntityType(const EntityPtr& ent) { return ent ? ent->GetEntityType() : 0; }
// Both radii are forwarded as given.
int EntityRadius(const EntityPtr& ent, float rx, float ry) {
    return ent ? ent->EntityRadius(rx, ry) : 0;
}
int EntityBox(const EntityPtr& ent, float x, float y, float z, float w, float h, float d) {
    return ent ? ent->EntityBox(x, y, z, w, h, d) : 0;
}
int ResetEntity(const EntityPtr& ent) { return ent ? ent->ResetEntity() : 0; }

// Without an entity the count is 0, so index-based queries have nothing to read.
int CountCollisions(const EntityPtr& ent) { return ent ? ent->CountCollisions() : 0; }
// EntityCollided returns none when there is no entity.
EntityPtr EntityCollided(const EntityPtr& ent, int type) {
    return ent ? ent->EntityCollided(type) : nullptr;
}
// Each per-collision query takes an index into the entity's collisions, and reads 0 or none when
// the entity is missing.
float CollisionX(const EntityPtr& ent, int index) { return ent ? ent->CollisionX(index) : 0; }
float CollisionY(const EntityPtr& ent, int index) { return ent ? ent->CollisionY(index) : 0; }
float CollisionZ(const EntityPtr& ent, int index) { return ent ? ent->CollisionZ(index) : 0; }
float CollisionNX(const EntityPtr& ent, int index) { return ent ? ent->CollisionNX(index) : 0; }
float CollisionNY(const EntityPtr& ent, int index) { return ent ? ent->CollisionNY(index) : 0; }
float CollisionNZ(const EntityPtr& ent, int index) { return ent ? ent->CollisionNZ(index) : 0; }
float CollisionTime(const EntityPtr& ent, int index) { return ent ? ent->CollisionTime(index) : 0; }
EntityPtr CollisionEntity(const EntityPtr& ent, int index) {
    return ent ? ent->CollisionEntity(index) : nullptr;
}
SurfacePtr CollisionSurface(const EntityPtr& ent, int index) {
    return ent ? ent->CollisionSurface(index) : nullptr;
}
// CollisionTriangle reads 0 without an entity, the same as a real triangle number 0.
int CollisionTriangle(const EntityPtr& ent, int index) {
    return ent ? ent->CollisionTriangle(index) : 0;
}
