// Camera commands: forward to TCamera. A missing camera or entity is left alone:
// setters return 0 and queries 0.
#include "vantor.h"

#include "core/camera.h"

// The parent is forwarded even when it is none, so a camera can be made without a parent.
CameraPtr CreateCamera(const EntityPtr& parent) { return TCamera::CreateCamera(parent); }

int CameraViewport(const CameraPtr& cam, int x, int y, int width, int height) {
    // Each camera setter returns 0 when the camera is missing, without reaching TCamera.
    return cam ? cam->CameraViewport(x, y, width, height) : 0;
}

int CameraScissor(const CameraPtr& cam, int x, int y, int width, int height) {
    return cam ? cam->CameraScissor(x, y, width, height) : 0;
}

int CameraClsColor(const CameraPtr& cam, float red, float green, float blue) {
    return cam ? cam->CameraClsColor(red, green, blue) : 0;
}

int CameraClsMode(const CameraPtr& cam, int cls_color, int cls_zbuffer) {
    return cam ? cam->CameraClsMode(cls_color, cls_zbuffer) : 0;
}

int CameraRange(const CameraPtr& cam, float near_dist, float far_dist) {
    return cam ? cam->CameraRange(near_dist, far_dist) : 0;
}

int CameraZoom(const CameraPtr& cam, float zoom) { return cam ? cam->CameraZoom(zoom) : 0; }

int CameraProjMode(const CameraPtr& cam, int mode) { return cam ? cam->CameraProjMode(mode) : 0; }

int CameraFogMode(const CameraPtr& cam, int mode) { return cam ? cam->CameraFogMode(mode) : 0; }

int CameraFogColor(const CameraPtr& cam, float red, float green, float blue) {
    return cam ? cam->CameraFogColor(red, green, blue) : 0;
}

int CameraFogRange(const CameraPtr& cam, float near_dist, float far_dist) {
    return cam ? cam->CameraFogRange(near_dist, far_dist) : 0;
}

int CameraProject(const CameraPtr& cam, float x, float y, float z) {
    // The projected coordinates are not returned here; they are read afterwards through
    // ProjectedX, ProjectedY and ProjectedZ.
    return cam ? cam->CameraProject(x, y, z) : 0;
}

// These readers take no camera: they report whatever TCamera last stored, whichever camera made
// the projection.
float ProjectedX() { return TCamera::ProjectedX(); }

float ProjectedY() { return TCamera::ProjectedY(); }

float ProjectedZ() { return TCamera::ProjectedZ(); }

float EntityInView(const CameraPtr& cam, const EntityPtr& ent) {
    // EntityInView needs both the camera and the entity, and reads 0 when either is missing.
    return cam && ent ? cam->EntityInView(ent) : 0;
}
