// Camera commands: forward to TCamera. A missing camera or entity is left alone:
// setters return 0 and queries 0.
#include "vantor.h"

#include "core/camera.h"

// CreateCamera hands the parent to TCamera. The other commands check the camera handle and call
// the camera's method. CameraProject leaves its result in TCamera's static state, and
// ProjectedX/Y/Z read it back without a camera argument. Read them after the projection they
// belong to.
std::shared_ptr<TCamera> CreateCamera(const std::shared_ptr<TEntity>& parent) {
    return TCamera::CreateCamera(parent);
}

int CameraViewport(const std::shared_ptr<TCamera>& cam, int x, int y, int width, int height) {
    return cam ? cam->CameraViewport(x, y, width, height) : 0;
}

int CameraClsColor(const std::shared_ptr<TCamera>& cam, float red, float green, float blue) {
    return cam ? cam->CameraClsColor(red, green, blue) : 0;
}

int CameraClsMode(const std::shared_ptr<TCamera>& cam, int cls_color, int cls_zbuffer) {
    return cam ? cam->CameraClsMode(cls_color, cls_zbuffer) : 0;
}

int CameraRange(const std::shared_ptr<TCamera>& cam, float near_dist, float far_dist) {
    return cam ? cam->CameraRange(near_dist, far_dist) : 0;
}

int CameraZoom(const std::shared_ptr<TCamera>& cam, float zoom) {
    return cam ? cam->CameraZoom(zoom) : 0;
}

int CameraProjMode(const std::shared_ptr<TCamera>& cam, int mode) {
    return cam ? cam->CameraProjMode(mode) : 0;
}

int CameraFogMode(const std::shared_ptr<TCamera>& cam, int mode) {
    return cam ? cam->CameraFogMode(mode) : 0;
}

int CameraFogColor(const std::shared_ptr<TCamera>& cam, float red, float green, float blue) {
    return cam ? cam->CameraFogColor(red, green, blue) : 0;
}

int CameraFogRange(const std::shared_ptr<TCamera>& cam, float near_dist, float far_dist) {
    return cam ? cam->CameraFogRange(near_dist, far_dist) : 0;
}

// The return value only reports the call. The projected point itself is read through ProjectedX,
// ProjectedY and ProjectedZ below.
int CameraProject(const std::shared_ptr<TCamera>& cam, float x, float y, float z) {
    return cam ? cam->CameraProject(x, y, z) : 0;
}

// Reads TCamera's stored projection, with no camera involved.
float ProjectedX() { return TCamera::ProjectedX(); }

float ProjectedY() { return TCamera::ProjectedY(); }

float ProjectedZ() { return TCamera::ProjectedZ(); }

// Both handles are needed; either one missing gives 0, returned as a float like the camera's own
// answer.
float EntityInView(const std::shared_ptr<TCamera>& cam, const std::shared_ptr<TEntity>& ent) {
    return cam && ent ? cam->EntityInView(ent) : 0;
}
