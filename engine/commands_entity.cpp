// Entity commands: forward to TEntity. A missing entity is left alone: setters
// return 0, getters 0 or an empty name, and entity results are none.
#include "vantor.h"

#include "core/entity.h"
#include "core/pivot.h"

// parent is forwarded without a check, so a null parent reaches TPivot::CreatePivot as it is.
PivotPtr CreatePivot(const EntityPtr& parent) { return TPivot::CreatePivot(parent); }

int PositionEntity(const EntityPtr& ent, float x, float y, float z, int glob) {
    // Only ent is checked; glob is handed through unchanged, and TEntity decides how it reads the
    // coordinates.
    return ent ? ent->PositionEntity(x, y, z, glob) : 0;
}

int MoveEntity(const EntityPtr& ent, float x, float y, float z) {
    return ent ? ent->MoveEntity(x, y, z) : 0;
}

int TranslateEntity(const EntityPtr& ent, float x, float y, float z, int glob) {
    return ent ? ent->TranslateEntity(x, y, z, glob) : 0;
}

int ScaleEntity(const EntityPtr& ent, float x, float y, float z, int glob) {
    return ent ? ent->ScaleEntity(x, y, z, glob) : 0;
}

int RotateEntity(const EntityPtr& ent, float pitch, float yaw, float roll, int glob) {
    return ent ? ent->RotateEntity(pitch, yaw, roll, glob) : 0;
}

int TurnEntity(const EntityPtr& ent, float pitch, float yaw, float roll, int glob) {
    return ent ? ent->TurnEntity(pitch, yaw, roll, glob) : 0;
}

int PointEntity(const EntityPtr& ent, const EntityPtr& target, float roll) {
    // Both entities must exist; if either is missing nothing turns and the result is 0.
    return ent && target ? ent->PointEntity(target, roll) : 0;
}

int AlignToVector(const EntityPtr&, float, float, float, int, float) { return 0; }

int EntityParent(const EntityPtr& ent, const EntityPtr& parent, int glob) {
    // Only the child is checked: a null parent is forwarded, and its meaning is left to
    // TEntity::EntityParent.
    return ent ? ent->EntityParent(parent, glob) : 0;
}

EntityPtr GetParent(const EntityPtr& ent) { return ent ? ent->GetParent() : nullptr; }

int CountChildren(const EntityPtr& ent) { return ent ? ent->CountChildren() : 0; }

// n is not range-checked here; TEntity::GetChild decides what an out-of-range index gives.
EntityPtr GetChild(const EntityPtr& ent, int n) { return ent ? ent->GetChild(n) : nullptr; }

EntityPtr FindChild(const EntityPtr& ent, const std::string& name) {
    return ent ? ent->FindChild(name) : nullptr;
}

// Only the source entity must exist; a null parent is forwarded as it is.
EntityPtr CopyEntity(const EntityPtr& ent, const EntityPtr& parent) {
    return ent ? ent->CopyEntity(parent) : nullptr;
}

int FreeEntity(const EntityPtr& ent) { return ent ? ent->FreeEntity() : 0; }

int HideEntity(const EntityPtr& ent) { return ent ? ent->HideEntity() : 0; }

int ShowEntity(const EntityPtr& ent) { return ent ? ent->ShowEntity() : 0; }

int NameEntity(const EntityPtr& ent, const std::string& name) {
    return ent ? ent->NameEntity(name) : 0;
}

std::string EntityName(const EntityPtr& ent) { return ent ? ent->EntityName() : std::string(); }

std::string EntityClass(const EntityPtr& ent) { return ent ? ent->EntityClass() : std::string(); }

// The position, rotation and scale getters all pass glob through, and a missing entity reads as 0,
// which cannot be told apart from an entity sitting at 0.
float EntityX(const EntityPtr& ent, int glob) { return ent ? ent->EntityX(glob) : 0; }

float EntityY(const EntityPtr& ent, int glob) { return ent ? ent->EntityY(glob) : 0; }

float EntityZ(const EntityPtr& ent, int glob) { return ent ? ent->EntityZ(glob) : 0; }

float EntityPitch(const EntityPtr& ent, int glob) { return ent ? ent->EntityPitch(glob) : 0; }

float EntityYaw(const EntityPtr& ent, int glob) { return ent ? ent->EntityYaw(glob) : 0; }

float EntityRoll(const EntityPtr& ent, int glob) { return ent ? ent->EntityRoll(glob) : 0; }

float EntityScaleX(const EntityPtr& ent, int glob) { return ent ? ent->EntityScaleX(glob) : 0; }

float EntityScaleY(const EntityPtr& ent, int glob) { return ent ? ent->EntityScaleY(glob) : 0; }

float EntityScaleZ(const EntityPtr& ent, int glob) { return ent ? ent->EntityScaleZ(glob) : 0; }

float EntityDistance(const EntityPtr& ent, const EntityPtr& other) {
    // A missing entity on either side gives a distance of 0, the same as two entities at one
    // point.
    return ent && other ? ent->EntityDistance(other) : 0;
}

float DeltaYaw(const EntityPtr& ent, const EntityPtr& other) {
    // As with EntityDistance, DeltaYaw and DeltaPitch need both entities and give 0 when either is
    // missing.
    return ent && other ? ent->DeltaYaw(other) : 0;
}

float DeltaPitch(const EntityPtr& ent, const EntityPtr& other) {
    return ent && other ? ent->DeltaPitch(other) : 0;
}

float GetMatElement(const EntityPtr& ent, int row, int col) {
    // row and col reach TEntity::GetMatElement without any range check.
    return ent ? ent->GetMatElement(row, col) : 0;
}

int MeshCullRadius(const EntityPtr& ent, float radius) {
    // The parameter is any EntityPtr, so the call is made on every entity type, not only on
    // meshes.
    return ent ? ent->MeshCullRadius(radius) : 0;
}
