// Picking commands: picks and their results forward to TPick, pick modes and
// EntityPick to TEntity, MeshesIntersect to TColTree. A missing entity or camera
// picks nothing.
#include "vantor.h"

#include "collision/col_tree.h"
#include "collision/pick.h"

// Each command checks its handles and passes them to TPick, to TEntity or to TColTree. CameraPick,
// EntityVisible and MeshesIntersect dereference their handles into references, so the null check
// must come first. The Picked readers take no arguments and return what TPick holds, so they
// belong after a pick call.
int EntityPickMode(const EntityPtr& ent, int mode, int obscurer) {
    return ent ? ent->EntityPickMode(mode, obscurer) : 0;
}
// x and y are passed to TPick unchanged; this wrapper does no conversion or clamping.
EntityPtr CameraPick(const CameraPtr& cam, float x, float y) {
    return cam ? TPick::CameraPick(*cam, x, y) : nullptr;
}
EntityPtr EntityPick(const EntityPtr& ent, float range) {
    return ent ? ent->EntityPick(range) : nullptr;
}
EntityPtr LinePick(float x, float y, float z, float dx, float dy, float dz, float radius) {
    return TPick::LinePick(x, y, z, dx, dy, dz, radius);
}
int EntityVisible(const EntityPtr& src, const EntityPtr& dest) {
    return src && dest ? TPick::EntityVisible(*src, *dest) : 0;
}
// These read TPick's stored values and do no pick of their own.
float PickedX() { return TPick::PickedX(); }
float PickedY() { return TPick::PickedY(); }
float PickedZ() { return TPick::PickedZ(); }
float PickedNX() { return TPick::PickedNX(); }
float PickedNY() { return TPick::PickedNY(); }
float PickedNZ() { return TPick::PickedNZ(); }
float PickedTime() { return TPick::PickedTime(); }
EntityPtr PickedEntity() { return TPick::PickedEntity(); }
SurfacePtr PickedSurface() { return TPick::PickedSurface(); }
int PickedTriangle() { return TPick::PickedTriangle(); }
// Both meshes must exist; one missing reports 0, as if they did not meet.
int MeshesIntersect(const MeshPtr& mesh1, const MeshPtr& mesh2) {
    return mesh1 && mesh2 ? TColTree::MeshesIntersect(*mesh1, *mesh2) : 0;
}
