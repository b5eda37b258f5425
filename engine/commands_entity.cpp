// Entity commands: forward to TEntity. A missing entity is left alone: setters
// return 0, getters 0 or an empty name, and entity results are none.
#include "vantor.h"

#include "core/entity.h"
#include "core/pivot.h"

std::shared_ptr<TPivot> CreatePivot(const std::shared_ptr<TEntity>& parent) {
    return TPivot::CreatePivot(parent);
}

int PositionEntity(const std::shared_ptr<TEntity>& ent, float x, float y, float z, int glob) {
    return ent ? ent->PositionEntity(x, y, z, glob) : 0;
}

int MoveEntity(const std::shared_ptr<TEntity>& ent, float x, float y, float z) {
    return ent ? ent->MoveEntity(x, y, z) : 0;
}

int TranslateEntity(const std::shared_ptr<TEntity>& ent, float x, float y, float z, int glob) {
    return ent ? ent->TranslateEntity(x, y, z, glob) : 0;
}

int ScaleEntity(const std::shared_ptr<TEntity>& ent, float x, float y, float z, int glob) {
    return ent ? ent->ScaleEntity(x, y, z, glob) : 0;
}

int RotateEntity(const std::shared_ptr<TEntity>& ent, float pitch, float yaw, float roll,
                 int glob) {
    return ent ? ent->RotateEntity(pitch, yaw, roll, glob) : 0;
}

int TurnEntity(const std::shared_ptr<TEntity>& ent, float pitch, float yaw, float roll, int glob) {
    return ent ? ent->TurnEntity(pitch, yaw, roll, glob) : 0;
}

int PointEntity(const std::shared_ptr<TEntity>& ent, const std::shared_ptr<TEntity>& target,
                float roll) {
    return ent && target ? ent->PointEntity(target, roll) : 0;
}

int AlignToVector(const std::shared_ptr<TEntity>&, float, float, float, int, float) { return 0; }

int EntityParent(const std::shared_ptr<TEntity>& ent, const std::shared_ptr<TEntity>& parent,
                 int glob) {
    return ent ? ent->EntityParent(parent, glob) : 0;
}

std::shared_ptr<TEntity> GetParent(const std::shared_ptr<TEntity>& ent) {
    return ent ? ent->GetParent() : nullptr;
}

int CountChildren(const std::shared_ptr<TEntity>& ent) { return ent ? ent->CountChildren() : 0; }

std::shared_ptr<TEntity> GetChild(const std::shared_ptr<TEntity>& ent, int n) {
    return ent ? ent->GetChild(n) : nullptr;
}

std::shared_ptr<TEntity> FindChild(const std::shared_ptr<TEntity>& ent, const std::string& name) {
    return ent ? ent->FindChild(name) : nullptr;
}

std::shared_ptr<TEntity> CopyEntity(const std::shared_ptr<TEntity>& ent,
                                    const std::shared_ptr<TEntity>& parent) {
    return ent ? ent->CopyEntity(parent) : nullptr;
}

int FreeEntity(const std::shared_ptr<TEntity>& ent) { return ent ? ent->FreeEntity() : 0; }

int HideEntity(const std::shared_ptr<TEntity>& ent) { return ent ? ent->HideEntity() : 0; }

int ShowEntity(const std::shared_ptr<TEntity>& ent) { return ent ? ent->ShowEntity() : 0; }

int NameEntity(const std::shared_ptr<TEntity>& ent, const std::string& name) {
    return ent ? ent->NameEntity(name) : 0;
}

std::string EntityName(const std::shared_ptr<TEntity>& ent) {
    return ent ? ent->EntityName() : std::string();
}

std::string EntityClass(const std::shared_ptr<TEntity>& ent) {
    return ent ? ent->EntityClass() : std::string();
}

float EntityX(const std::shared_ptr<TEntity>& ent, int glob) {
    return ent ? ent->EntityX(glob) : 0;
}

float EntityY(const std::shared_ptr<TEntity>& ent, int glob) {
    return ent ? ent->EntityY(glob) : 0;
}

float EntityZ(const std::shared_ptr<TEntity>& ent, int glob) {
    return ent ? ent->EntityZ(glob) : 0;
}

float EntityPitch(const std::shared_ptr<TEntity>& ent, int glob) {
    return ent ? ent->EntityPitch(glob) : 0;
}

float EntityYaw(const std::shared_ptr<TEntity>& ent, int glob) {
    return ent ? ent->EntityYaw(glob) : 0;
}

float EntityRoll(const std::shared_ptr<TEntity>& ent, int glob) {
    return ent ? ent->EntityRoll(glob) : 0;
}

float EntityScaleX(const std::shared_ptr<TEntity>& ent, int glob) {
    return ent ? ent->EntityScaleX(glob) : 0;
}

float EntityScaleY(const std::shared_ptr<TEntity>& ent, int glob) {
    return ent ? ent->EntityScaleY(glob) : 0;
}

float EntityScaleZ(const std::shared_ptr<TEntity>& ent, int glob) {
    return ent ? ent->EntityScaleZ(glob) : 0;
}

float EntityDistance(const std::shared_ptr<TEntity>& ent, const std::shared_ptr<TEntity>& other) {
    return ent && other ? ent->EntityDistance(other) : 0;
}

float DeltaYaw(const std::shared_ptr<TEntity>& ent, const std::shared_ptr<TEntity>& other) {
    return ent && other ? ent->DeltaYaw(other) : 0;
}

float DeltaPitch(const std::shared_ptr<TEntity>& ent, const std::shared_ptr<TEntity>& other) {
    return ent && other ? ent->DeltaPitch(other) : 0;
}

float GetMatElement(const std::shared_ptr<TEntity>& ent, int row, int col) {
    return ent ? ent->GetMatElement(row, col) : 0;
}

int MeshCullRadius(const std::shared_ptr<TEntity>& ent, float radius) {
    return ent ? ent->MeshCullRadius(radius) : 0;
}

int TFormPoint(float x, float y, float z, const std::shared_ptr<TEntity>& src,
               const std::shared_ptr<TEntity>& dest) {
    return TEntity::TFormPoint(x, y, z, src, dest);
}

int TFormVector(float x, float y, float z, const std::shared_ptr<TEntity>& src,
                const std::shared_ptr<TEntity>& dest) {
    return TEntity::TFormVector(x, y, z, src, dest);
}

int TFormNormal(float x, float y, float z, const std::shared_ptr<TEntity>& src,
                const std::shared_ptr<TEntity>& dest) {
    return TEntity::TFormNormal(x, y, z, src, dest);
}

float TFormedX() { return TEntity::TFormedX(); }

float TFormedY() { return TEntity::TFormedY(); }

float TFormedZ() { return TEntity::TFormedZ(); }
