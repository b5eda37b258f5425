// Entity commands: forward to TEntity. A missing entity is left alone: setters
// return 0, getters 0 or an empty name, and entity results are none.
#include "vantor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/entity.h"
#include "core/pivot.h"
#include "core/vector.h"

// Gives the command layer its entity verbs. Each wrapper checks its entity handle, and a second
// handle where the call needs one, before calling the TEntity method. AlignToVector is the one
// command here with its own math. It reads the entity's world axes through TEntity's shared
// transform results, turns all three with Rodrigues' formula, and rebuilds the orientation through
// Orient. It then puts back the transform results it borrowed. CreatePivot passes straight to
// TPivot.
PivotPtr CreatePivot(const EntityPtr& parent) { return TPivot::CreatePivot(parent); }

int PositionEntity(const EntityPtr& ent, float x, float y, float z, int glob) {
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

// Both entities are needed; with a missing target the entity keeps its rotation.
int PointEntity(const EntityPtr& ent, const EntityPtr& target, float roll) {
    return ent && target ? ent->PointEntity(target, roll) : 0;
}

namespace {

// A bare world-space vector used only by the alignment math below; it carries no entity handle.
struct Direction {
    float x = 0, y = 0, z = 0;
};

float Dot(const Direction& a, const Direction& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Direction Cross(const Direction& a, const Direction& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A zero vector comes back unchanged, not as NaNs, so callers must test for zero themselves, as
// AlignToVector does after normalising.
Direction Unit(const Direction& d) {
    const float length = std::sqrt(Dot(d, d));
    return length > 0 ? Direction{d.x / length, d.y / length, d.z / length} : d;
}

// One of the entity's own axes (0 x, 1 y, 2 z) in world space, as a unit vector.
Direction WorldAxis(const EntityPtr& ent, int axis) {
    // TFormVector writes its answer into the static tformed_x/y/z, which are read straight after;
    // any transform call in between would overwrite them. The axis flags turn into a 1 and two 0s,
    // and the null destination gives world space.
    TEntity::TFormVector(axis == 0, axis == 1, axis == 2, ent, nullptr);
    return Unit({TEntity::tformed_x, TEntity::tformed_y, TEntity::tformed_z});
}

// d turned by angle (radians) about the unit axis k (Rodrigues' formula).
Direction Turned(const Direction& d, const Direction& k, float angle) {
    // Example: d (1,0,0) turned about k (0,0,1) by pi/2 gives c 0, s 1, along 0 and Cross(k,d)
    // (0,1,0), so the result is (0,1,0).
    const float c = std::cos(angle), s = std::sin(angle), along = Dot(k, d) * (1 - c);
    const Direction kd = Cross(k, d);
    return {d.x * c + kd.x * s + k.x * along, d.y * c + kd.y * s + k.y * along,
            d.z * c + kd.z * s + k.z * along};
}

// Turns ent in world space to the orientation whose z axis is forward and y axis up.
void Orient(const EntityPtr& ent, const Direction& forward, const Direction& up) {
    // Pitch and yaw come from forward alone and set where the z axis points; roll starts at 0 so
    // the y axis it leaves can be measured.
    const float pitch = TVector::VectorPitch(forward.x, forward.y, forward.z);
    const float yaw = TVector::VectorYaw(forward.x, forward.y, forward.z);
    ent->RotateEntity(pitch, yaw, 0, 1);
    const Direction unrolled = WorldAxis(ent, 1);
    // This is the signed angle from the unrolled y axis to the wanted up, measured about forward.
    // It is atan2 of its sine, the cross product taken along forward, and its cosine, the dot
    // product. When the two already match, the cross is zero and roll is 0.
    const float roll = std::atan2(Dot(Cross(unrolled, up), forward), Dot(unrolled, up));
    // Which way a positive roll turns follows from the engine's conventions: try one.
    const float degrees = roll * 180 / std::numbers::pi_v<float>;
    ent->RotateEntity(pitch, yaw, degrees, 1);
    // If the first try left the y axis further from up than before rolling, roll runs the other
    // way in this engine. The opposite roll is then set, with the same pitch and yaw.
    if (Dot(WorldAxis(ent, 1), up) < Dot(unrolled, up)) ent->RotateEntity(pitch, yaw, -degrees, 1);
}

} // namespace

// The entity turns by rate (0..1) of the angle between its axis and the vector, about
// the line square to both, so that at rate 1 the axis points along the vector.
int AlignToVector(const EntityPtr& ent, float x, float y, float z, int axis, float rate) {
    // Normalising first lets the zero test below catch a zero vector, since Unit returns one
    // unchanged.
    const Direction target = Unit({x, y, z});
    // axis is 1-based: 1 is x, 2 is y, 3 is z. basis is indexed with axis - 1 below.
    if (!ent || axis < 1 || axis > 3 || Dot(target, target) == 0) return 0;
    // WorldAxis overwrites the shared tformed values. They are kept here and restored at the end,
    // so TFormedX read after AlignToVector still gives the program's own last transform.
    const float kept[3] = {TEntity::tformed_x, TEntity::tformed_y, TEntity::tformed_z};
    Direction basis[3] = {WorldAxis(ent, 0), WorldAxis(ent, 1), WorldAxis(ent, 2)};
    const Direction& current = basis[axis - 1];
    // The clamp keeps rounding such as 1.0000001 inside the domain of acos.
    const float cosine = std::clamp(Dot(current, target), -1.0f, 1.0f);
    Direction k = Cross(current, target);
    // Example: with axis 3 (z) pointing opposite the target, the cross is zero and basis[0], the x
    // axis, is used. At rate 1 that is a turn of pi about x.
    if (Dot(k, k) < 1e-12f) k = basis[axis % 3]; // parallel: any square axis turns it
    // With rate 0.5, a 90 degree gap becomes a 45 degree turn. Rates outside 0..1 are clamped
    // first.
    const float angle = std::acos(cosine) * std::clamp(rate, 0.0f, 1.0f);
    // An angle of 0 means already aligned or rate 0, and the entity is left as it was.
    if (angle > 0) {
        k = Unit(k);
        // Turning all three axes by the same rotation keeps them square to each other, so Orient
        // gets a matching forward and up.
        for (Direction& d : basis)
            d = Turned(d, k, angle);
        Orient(ent, basis[2], basis[1]);
    }
    TEntity::tformed_x = kept[0], TEntity::tformed_y = kept[1], TEntity::tformed_z = kept[2];
    // Returns 0 whether or not the entity turned.
    return 0;
}

int EntityParent(const EntityPtr& ent, const EntityPtr& parent, int glob) {
    return ent ? ent->EntityParent(parent, glob) : 0;
}

EntityPtr GetParent(const EntityPtr& ent) { return ent ? ent->GetParent() : nullptr; }

int CountChildren(const EntityPtr& ent) { return ent ? ent->CountChildren() : 0; }

EntityPtr GetChild(const EntityPtr& ent, int n) { return ent ? ent->GetChild(n) : nullptr; }

EntityPtr FindChild(const EntityPtr& ent, const std::string& name) {
    return ent ? ent->FindChild(name) : nullptr;
}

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

// glob is passed through as given. A missing entity reads as 0, the same as an entity at the
// origin.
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
    return ent && other ? ent->EntityDistance(other) : 0;
}

float DeltaYaw(const EntityPtr& ent, const EntityPtr& other) {
    return ent && other ? ent->DeltaYaw(other) : 0;
}

float DeltaPitch(const EntityPtr& ent, const EntityPtr& other) {
    return ent && other ? ent->DeltaPitch(other) : 0;
}

float GetMatElement(const EntityPtr& ent, int row, int col) {
    return ent ? ent->GetMatElement(row, col) : 0;
}

int MeshCullRadius(const EntityPtr& ent, float radius) {
    return ent ? ent->MeshCullRadius(radius) : 0;
}
