// TCamera: the entity that views the world. It owns a viewport on the display,
// how that viewport is cleared, the projection and linear fog, and keeps the
// matrices and frustum of its last pass for projecting points and culling.
#pragma once
#include <list>
#include <memory>

#include "core/entity.h"
#include "render/device.h"

class TCamera : public TEntity {
  public:
    int vx = 0, vy = 0;          // viewport corner in GL window coordinates (y from the bottom)
    int vwidth = 0, vheight = 0; // viewport size in pixels
    // A part of the viewport that clears and drawing are limited to, from the
    // viewport's top left, y down; none while its width or height is 0.
    int scissor_x = 0, scissor_y = 0, scissor_width = 0, scissor_height = 0;
    float cls_r = 0.0f, cls_g = 0.0f, cls_b = 0.0f; // 0..1
    int cls_color = 1;
    int cls_zbuffer = 1;
    float range_near = 1.0f, range_far = 1000.0f;
    float zoom = 1.0f; // 1 gives a 90 degree horizontal field of view
    int proj_mode = 1; // 0 none (identity), 1 perspective, 2 orthographic
    int fog_mode = 0;  // 0 no fog, anything above 0 linear fog
    float fog_r = 0.0f, fog_g = 0.0f, fog_b = 0.0f; // 0..1
    float fog_range_near = 1.0f, fog_range_far = 1000.0f;
    // Read back from GL by the last Update; CameraProject and culling use them.
    double mod_mat[16] = {};
    double proj_mat[16] = {};
    int viewport[4] = {};
    // Planes (a, b, c, d) in internal world space: 0 right, 1 left, 2 bottom,
    // 3 top, 4 far, 5 near. Normals point into the view volume. The side planes
    // follow the scissor rectangle, so meshes wholly outside it are not drawn.
    float frustum[6][4] = {};

    // Every camera, highest order first; RenderWorld draws them in this order.
    static std::list<std::shared_ptr<TCamera>> cam_list;
    // Result of the last CameraProject: pixels from the viewport's top left, y down.
    static float projected_x, projected_y, projected_z;

    std::shared_ptr<TEntity> CopyEntity(const std::shared_ptr<TEntity>& parent) override;
    int FreeEntity() override;
    // Viewport, scissor, clear, fog, projection and view matrix for one pass.
    int Update() override;
    // Sets order and re-sorts the camera in cam_list.
    int EntityOrder(int order) override;

    // The scissor box: the viewport, cut to the scissor rectangle when there is one.
    void ScissorBox(int box[4]) const;

    static std::shared_ptr<TCamera> CreateCamera(const std::shared_ptr<TEntity>& parent);
    int CameraViewport(int x, int y, int width, int height); // y from the top of the display
    int CameraScissor(int x, int y, int width, int height);  // within the viewport, y down
    int CameraClsColor(float red, float green, float blue);  // 0..255
    int CameraClsMode(int cls_color, int cls_zbuffer);
    int CameraRange(float near_dist, float far_dist);
    int CameraZoom(float zoom);
    int CameraProjMode(int mode);
    int CameraFogMode(int mode);
    int CameraFogColor(float red, float green, float blue); // 0..255
    int CameraFogRange(float near_dist, float far_dist);
    int CameraProject(float x, float y, float z); // world point, user space
    static float ProjectedX();
    static float ProjectedY();
    static float ProjectedZ();
    // 0 when ent is outside the view of the last pass, else a positive number.
    float EntityInView(const std::shared_ptr<TEntity>& ent);
    int ExtractFrustum();
    // 0 when ent's bounding sphere lies wholly outside a plane, else its distance
    // in front of the near plane plus its radius.
    float EntityInFrustum(const std::shared_ptr<TEntity>& ent);
    // Projection with a sub-pixel shift (pixdx, pixdy) for anti-aliasing and an eye
    // offset for depth of field, focused at focus.
    int accPerspective(float fovy, float aspect, float near_dist, float far_dist, float pixdx,
                       float pixdy, float eyedx, float eyedy, float focus);
    int accFrustum(float left, float right, float bottom, float top, float near_dist,
                   float far_dist, float pixdx, float pixdy, float eyedx, float eyedy, float focus);

    // The matrices and viewport of the last pass, as the device projects points with.
    render::PassMatrices Matrices() const;

  private:
    render::Pass pass_; // filled by Update and accFrustum, then handed to the device
};
