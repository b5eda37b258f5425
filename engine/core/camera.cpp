/*
 * Implements the camera entity. Each camera turns its viewport, scissor, clear, fog and projection
 * settings into a render::Pass in Update, using accPerspective and accFrustum to build the view
 * volume with an optional sub-pixel jitter. After render::BeginPass returns the device's matrices,
 * Update stores them and ExtractFrustum turns them into six normalised planes. EntityInFrustum,
 * EntityInView, CameraProject and Matrices all read what the last Update stored, so they describe
 * the last pass rather than the camera's current settings. CameraProject writes its result into
 * statics shared by every camera, which the ProjectedX family reads back.
 */
#include "core/camera.h"

#include <algorithm>
#include <cmath>

#include "core/degrees.h"
#include "core/global.h"
#include "core/render_target.h"
#include "geometry/mesh.h"

// The list holds owning references, so a camera stays alive for as long as it is listed.
std::list<std::shared_ptr<TCamera>> TCamera::cam_list;
float TCamera::projected_x = 0.0f;
float TCamera::projected_y = 0.0f;
float TCamera::projected_z = 0.0f;

namespace {

bool RemoveFromCamList(const TCamera& cam) {
    // Matches by address so that it can work from a plain reference; true only when at least one
    // entry was erased.
    return std::erase_if(TCamera::cam_list,
                         [&cam](const std::shared_ptr<TCamera>& c) { return c.get() == &cam; }) > 0;
}

} // namespace

// ---- Creation, copying and freeing ----

std::shared_ptr<TCamera> TCamera::CreateCamera(const std::shared_ptr<TEntity>& parent) {
    auto cam = std::make_shared<TCamera>();
    // The viewport starts as the whole display, TGlobal::width by TGlobal::height.
    cam->CameraViewport(0, 0, TGlobal::width, TGlobal::height);
    cam->Register("Camera", parent);
    cam->EntityListAdd(cam_list);
    return cam;
}

std::shared_ptr<TEntity> TCamera::CopyEntity(const std::shared_ptr<TEntity>& parent) {
    auto copy = std::make_shared<TCamera>();
    // CopyEntityBase sets up the shared entity state first; the camera fields are then copied by
    // hand. Colours are copied already scaled to 0..1, so they are not divided again. The
    // matrices, frustum and pass are not copied, so the copy has none until its first Update.
    CopyEntityBase(copy, parent);
    copy->EntityListAdd(cam_list);
    copy->vx = vx, copy->vy = vy, copy->vwidth = vwidth, copy->vheight = vheight;
    copy->scissor_x = scissor_x, copy->scissor_y = scissor_y;
    copy->scissor_width = scissor_width, copy->scissor_height = scissor_height;
    copy->cls_r = cls_r, copy->cls_g = cls_g, copy->cls_b = cls_b;
    copy->cls_color = cls_color, copy->cls_zbuffer = cls_zbuffer;
    copy->range_near = range_near, copy->range_far = range_far;
    copy->zoom = zoom;
    copy->proj_mode = proj_mode;
    copy->fog_mode = fog_mode;
    copy->fog_r = fog_r, copy->fog_g = fog_g, copy->fog_b = fog_b;
    copy->fog_range_near = fog_range_near, copy->fog_range_far = fog_range_far;
    return copy;
}

int TCamera::FreeEntity() {
    // cam_list may hold the last reference to this camera.
    const auto self = shared_from_this();
    TEntity::FreeEntity();
    // The camera leaves cam_list only after TEntity::FreeEntity has run, while self still holds
    // the object.
    RemoveFromCamList(*this);
    return 0;
}

int TCamera::EntityOrder(int order) {
    this->order = order;
    // A freed camera stays out of the list.
    if (RemoveFromCamList(*this)) EntityListAdd(cam_list);
    return 0;
}

// ---- Settings ----

int TCamera::CameraViewport(int x, int y, int width, int height) {
    vx = x;
    // Turns a top-down y into GL's bottom-up y. For example, a display 600 tall with y 100 and
    // height 200 gives vy = 600 - 200 - 100 = 300. The height comes from TRenderTarget, not from
    // TGlobal.
    vy = TRenderTarget::Height() - height - y;
    vwidth = width;
    vheight = height;
    return 0;
}

int TCamera::CameraScissor(int x, int y, int width, int height) {
    scissor_x = x;
    scissor_y = y;
    scissor_width = width;
    scissor_height = height;
    return 0;
}

void TCamera::ScissorBox(int box[4]) const {
    box[0] = vx, box[1] = vy, box[2] = vwidth, box[3] = vheight;
    if (scissor_width <= 0 || scissor_height <= 0) return;
    // Scissor y counts down from the viewport's top, so it is measured from vy + vheight. For
    // example, a viewport at (0, 300) of 400 x 200 with a scissor at (50, 20) of 100 x 50 gives
    // left 50, right 150, top 480, bottom 430, so the box is {50, 430, 100, 50}.
    const int left = std::max(vx, vx + scissor_x);
    const int right = std::min(vx + vwidth, vx + scissor_x + scissor_width);
    const int top = std::min(vy + vheight, vy + vheight - scissor_y);
    const int bottom = std::max(vy, vy + vheight - scissor_y - scissor_height);
    box[0] = left, box[1] = bottom;
    // The max with 0 keeps a scissor that lies wholly outside the viewport at zero size instead of
    // a negative one.
    box[2] = std::max(0, right - left), box[3] = std::max(0, top - bottom);
}

int TCamera::CameraClsColor(float red, float green, float blue) {
    // Scales 0..255 down to the 0..1 the pass uses; nothing is clamped, so values outside 0..255
    // give colours outside 0..1.
    cls_r = red / 255;
    cls_g = green / 255;
    cls_b = blue / 255;
    return 0;
}

int TCamera::CameraClsMode(int cls_color, int cls_zbuffer) {
    // Update turns a clear on only for the value 1; any other value, 2 included, turns it off.
    this->cls_color = cls_color;
    this->cls_zbuffer = cls_zbuffer;
    return 0;
}

int TCamera::CameraRange(float near_dist, float far_dist) {
    range_near = near_dist;
    range_far = far_dist;
    return 0;
}

int TCamera::CameraZoom(float zoom) {
    this->zoom = zoom;
    return 0;
}

int TCamera::CameraProjMode(int mode) {
    // Update passes only 1 and 2 on to the device; every other value becomes projection 0.
    proj_mode = mode;
    return 0;
}

int TCamera::CameraFogMode(int mode) {
    // Update enables fog for any value above 0.
    fog_mode = mode;
    return 0;
}

int TCamera::CameraFogColor(float red, float green, float blue) {
    fog_r = red / 255;
    fog_g = green / 255;
    fog_b = blue / 255;
    return 0;
}

int TCamera::CameraFogRange(float near_dist, float far_dist) {
    fog_range_near = near_dist;
    fog_range_far = far_dist;
    return 0;
}

// ---- One rendering pass ----

int TCamera::Update() {
    pass_.viewport[0] = vx, pass_.viewport[1] = vy;
    pass_.viewport[2] = vwidth, pass_.viewport[3] = vheight;
    ScissorBox(pass_.scissor);
    pass_.clear_colour[0] = cls_r, pass_.clear_colour[1] = cls_g, pass_.clear_colour[2] = cls_b;
    pass_.clear_colour_on = cls_color == 1;
    pass_.clear_depth_on = cls_zbuffer == 1;
    // The fields are filled in order: the on flag, the near and far range, then the colour.
    pass_.fog = {fog_mode > 0, fog_range_near, fog_range_far, fog_r, fog_g, fog_b};
    pass_.ambient[0] = TGlobal::ambient_red;
    pass_.ambient[1] = TGlobal::ambient_green;
    pass_.ambient[2] = TGlobal::ambient_blue;

    const float ratio = static_cast<float>(vwidth) / static_cast<float>(vheight);
    float pixdx = 0.0f, pixdy = 0.0f;
    if (TGlobal::aa) {
        // With anti-aliasing on, the row of TGlobal::j chosen by TGlobal::jitter gives the pixel
        // shift for this pass.
        pixdx = TGlobal::j[TGlobal::jitter][0];
        pixdy = TGlobal::j[TGlobal::jitter][1];
    }
    // For example, zoom 1 and an 800 x 600 viewport give ratio 1.333, atan(0.75) = 36.87, so fovy
    // is 73.74 degrees; the horizontal half-angle is then atan(ratio x tan 36.87) = 45, which is a
    // 90 degree width.
    const auto fovy = static_cast<float>(2.0 * ATanDeg(1.0f / (ratio * zoom)));
    // An eye offset of 0 with focus 1 leaves no depth-of-field shift; only the pixel jitter moves
    // the volume.
    accPerspective(fovy, ratio, range_near, range_far, pixdx, pixdy, 0.0f, 0.0f, 1.0f);

    // The view matrix undoes the camera's world transform. The inverse transposes
    // the upper 3 x 3 part, so a scaled camera does not get its scale undone.
    const TMatrix view = mat.Inverse();
    std::copy_n(&view.grid[0][0], 16, pass_.view);

    render::PassMatrices matrices;
    // BeginPass returns the matrices the device actually uses. They must be stored before
    // ExtractFrustum runs, because it reads mod_mat and proj_mat.
    render::BeginPass(pass_, matrices);
    std::copy_n(matrices.modelview, 16, mod_mat);
    std::copy_n(matrices.projection, 16, proj_mat);
    std::copy_n(matrices.viewport, 4, viewport);
    ExtractFrustum();
    return 0;
}

int TCamera::accPerspective(float fovy, float aspect, float near_dist, float far_dist, float pixdx,
                            float pixdy, float eyedx, float eyedy, float focus) {
    const double half = fovy / 2.0f;
    // Dividing the cosine by the sine gives the cotangent, so top = near x tan(half). For example,
    // fovy 90 and near 1 give top 1 and right = aspect.
    const auto top = static_cast<float>(near_dist / (CosDeg(half) / SinDeg(half)));
    const float bottom = -top;
    const float right = top * aspect;
    const float left = -right;
    return accFrustum(left, right, bottom, top, near_dist, far_dist, pixdx, pixdy, eyedx, eyedy,
                      focus);
}

// The eye offset moves the view volume only: the view matrix, loaded after, takes
// the place of the eye's own shift.
int TCamera::accFrustum(float left, float right, float bottom, float top, float near_dist,
                        float far_dist, float pixdx, float pixdy, float eyedx, float eyedy,
                        float focus) {
    // Converts the jitter from pixels to view-volume units: (right - left) spread over vwidth
    // pixels. For example, a width of 2.667 over 800 pixels with pixdx 0.5 gives dx = -0.00167.
    // The near and far distances stay unchanged.
    const float dx =
        -(pixdx * (right - left) / static_cast<float>(vwidth) + eyedx * near_dist / focus);
    const float dy =
        -(pixdy * (top - bottom) / static_cast<float>(vheight) + eyedy * near_dist / focus);
    pass_.projection = static_cast<render::Projection>(proj_mode == 1 || proj_mode == 2 ? proj_mode : 0);
    pass_.left = left + dx, pass_.right = right + dx;
    pass_.bottom = bottom + dy, pass_.top = top + dy;
    pass_.near_dist = near_dist, pass_.far_dist = far_dist;
    return 0;
}

render::PassMatrices TCamera::Matrices() const {
    render::PassMatrices m;
    // These are the arrays the last Update stored; before any Update they are all zeros.
    std::copy_n(mod_mat, 16, m.modelview);
    std::copy_n(proj_mat, 16, m.projection);
    std::copy_n(viewport, 4, m.viewport);
    return m;
}

// ---- Frustum and projection ----

int TCamera::ExtractFrustum() {
    // The matrices the last pass set, as the device keeps them (single precision).
    float proj[16], modl[16], clip[4][4];
    for (int i = 0; i < 16; ++i) {
        proj[i] = static_cast<float>(proj_mat[i]);
        modl[i] = static_cast<float>(mod_mat[i]);
    }
    // clip[r][c] sums modl[4r+k] times proj[4k+c] in the arrays' flat index order, so each rule
    // below reads one index c across r = 0..3.
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) {
            float sum = 0.0f;
            for (int k = 0; k < 4; k++)
                sum += modl[4 * r + k] * proj[4 * k + c];
            clip[r][c] = sum;
        }
    }
    // The side planes stand at the edges of the scissor box, in normalised device
    // coordinates: exactly -1 and 1 when it is the whole viewport.
    float left = -1.0f, right = 1.0f, bottom = -1.0f, top = 1.0f;
    // A zero-sized viewport keeps the full edges of -1 and 1 and avoids dividing by zero in edge.
    if (vwidth > 0 && vheight > 0) {
        int box[4];
        ScissorBox(box);
        const auto edge = [](int at, int start, int size) {
            // Maps a pixel to -1..1 across the viewport. For example, start 0, size 400 and at 50
            // give 2 x 50 / 400 - 1 = -0.75.
            return 2.0f * static_cast<float>(at - start) / static_cast<float>(size) - 1.0f;
        };
        left = edge(box[0], vx, vwidth), right = edge(box[0] + box[2], vx, vwidth);
        bottom = edge(box[1], vy, vheight), top = edge(box[1] + box[3], vy, vheight);
    }
    // Each plane is column 3, times the edge's distance, plus or minus another
    // column of clip.
    struct PlaneRule {
        int col;
        float sign, edge;
    };
    // The right rule gives right x c3 - c0, which is the familiar w - x when right is 1. Far and
    // near always use edge 1, so the scissor cuts only the side planes.
    const PlaneRule rules[6] = {{0, -1.0f, right}, {0, 1.0f, -left}, {1, 1.0f, -bottom},
                                {1, -1.0f, top},   {2, -1.0f, 1.0f}, {2, 1.0f, 1.0f}};
    for (int i = 0; i < 6; i++) {
        float* plane = frustum[i];
        for (int r = 0; r < 4; r++)
            plane[r] = rules[i].edge * clip[r][3] + rules[i].sign * clip[r][rules[i].col];
        // Dividing by the length of (a, b, c) makes the plane equation give true distances, which
        // the radius test in EntityInFrustum needs.
        const float length =
            std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        for (int r = 0; r < 4; r++)
            plane[r] /= length;
    }
    return 0;
}

float TCamera::EntityInFrustum(const std::shared_ptr<TEntity>& ent) {
    float x = 0.0f, y = 0.0f, z = 0.0f, radius = 0.0f;
    // The sphere comes from whatever bounds the entity last computed, which is why EntityInView
    // refreshes a mesh's bounds first.
    ent->BoundingSphereNew(x, y, z, radius);
    float d = 0.0f;
    for (const auto& plane : frustum) {
        // z is negated, as in CameraProject, to move the user-space point into the space the
        // planes use.
        d = plane[0] * x + plane[1] * y + plane[2] * -z + plane[3];
        // The sphere is culled as soon as it lies wholly behind one plane. With radius 2, d = -3
        // culls it, while d = -1 keeps it as straddling.
        if (d <= -radius) return 0.0f;
    }
    return d + radius; // d of the last plane, the near one
}

float TCamera::EntityInView(const std::shared_ptr<TEntity>& ent) {
    if (auto mesh = std::dynamic_pointer_cast<TMesh>(ent)) mesh->GetBounds();
    return EntityInFrustum(ent);
}

int TCamera::CameraProject(float x, float y, float z) {
    // A failed projection (a point in the eye plane) leaves the window coordinates 0.
    double window[3] = {0.0, 0.0, 0.0};
    // Uses the stored matrices, so moving the camera without another Update projects through the
    // old view.
    render::ProjectPoint(Matrices(), x, y, -z, window);
    // Gives pixels from the viewport's top left. For example, vy 300, vheight 200 and a window y
    // of 450 give projected_y = 500 - 450 = 50.
    projected_x = static_cast<float>(window[0] - vx);
    projected_y = static_cast<float>((vy + vheight) - window[1]);
    projected_z = static_cast<float>(window[2]);
    return 0;
}

// Gives the last value written by any camera's CameraProject.
float TCamera::ProjectedX() { return projected_x; }

float TCamera::ProjectedY() { return projected_y; }

float TCamera::ProjectedZ() { return projected_z; }
