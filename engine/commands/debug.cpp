// Debug commands: the debug overlay forwards to TDebug, UpdateValue to TUtility.
#include "vantor.h"

#include "core/debug.h"
#include "core/utility.h"

// Each command hands its arguments unchanged to a static TDebug method and returns its result, and
// UpdateValue does the same with TUtility. No handle is checked here, so a null entity, camera or
// surface reaches TDebug as given.
int DebugWorld() { return TDebug::DebugWorld(); }
EntityPtr DebugEntity(const EntityPtr& ent, const CameraPtr& cam) {
    return TDebug::DebugEntity(ent, cam);
}
int UpdateBoundingSphere(const EntityPtr& ent) { return TDebug::UpdateBoundingSphere(ent); }
int UpdateSurface(const EntityPtr& ent, const SurfacePtr& surf) {
    return TDebug::UpdateSurface(ent, surf);
}
int UpdateMarker(const EntityPtr& ent, const CameraPtr& cam) {
    return TDebug::UpdateMarker(ent, cam);
}
int EntityInfo1(const EntityPtr& ent) { return TDebug::EntityInfo1(ent); }
int EntityInfo2(const EntityPtr& ent, const SurfacePtr& surf) {
    return TDebug::EntityInfo2(ent, surf);
}
int EntityInfo3(const EntityPtr& ent, const SurfacePtr& surf) {
    return TDebug::EntityInfo3(ent, surf);
}
int EntityInfo4(const EntityPtr& ent, const CameraPtr& cam) {
    return TDebug::EntityInfo4(ent, cam);
}
// current, target and rate go to TUtility in that order; any easing or clamping of rate happens
// there, not here.
float UpdateValue(float current, float target, float rate) {
    return TUtility::UpdateValue(current, target, rate);
}
