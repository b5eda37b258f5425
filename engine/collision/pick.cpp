/*
 * Finds the first pickable entity along a line and keeps the last hit in static fields. Pick
 * sweeps a sphere through each shown pickable entity in ent_list, using one shared CollisionInfo
 * state and one Collision record for the whole loop; the last entity for which state.Pick reports
 * true is kept. After the loop, the contact is copied from CollisionInfo's statics into the
 * picked_ fields. CameraPick and LinePick only work out the line's two ends, EntityVisible wraps
 * an obscurers-only pick so the earlier results survive, and Join and Leave keep ent_list current.
 */
#include "collision/pick.h"

#include <tuple>

#include "collision/collision_info.h"
#include "collision/destination.h"
#include "core/camera.h"
#include "core/global.h"
#include "geometry/mesh.h"
#include "render/device.h"

// Each Pick resets only picked_ent and picked_time; the other results are written only on a hit,
// so after a miss they still hold the last hit's values.
TEntity::EntityList TPick::ent_list;
float TPick::picked_x = 0.0f, TPick::picked_y = 0.0f, TPick::picked_z = 0.0f;
float TPick::picked_nx = 0.0f, TPick::picked_ny = 0.0f, TPick::picked_nz = 0.0f;
float TPick::picked_time = 0.0f;
std::shared_ptr<TEntity> TPick::picked_ent;
std::shared_ptr<TSurface> TPick::picked_surface;
int TPick::picked_triangle = 0;

using collision::CollisionInfo;

namespace {

// The window point (x, wy) at window depth z, unprojected into user space; false
// when the camera's matrices cannot be inverted (it never rendered).
bool Unproject(const TCamera& cam, float x, float wy, float z, collision::Vector& out) {
    double o[3];
    // The unprojection is done in doubles and narrowed to float only when out is built.
    if (!render::UnprojectPoint(cam.Matrices(), x, wy, z, o)) return false;
    // z is negated on the way out, which turns the render side's depth axis into user space's.
    out = {static_cast<float>(o[0]), static_cast<float>(o[1]), -static_cast<float>(o[2])};
    return true;
}

// The ten results of a pick as one tuple of references, to save and restore whole.
auto PickedResults() {
    return std::tie(TPick::picked_x, TPick::picked_y, TPick::picked_z, TPick::picked_nx,
                    TPick::picked_ny, TPick::picked_nz, TPick::picked_time, TPick::picked_ent,
                    TPick::picked_surface, TPick::picked_triangle);
}

// Returning a tuple of references as a tuple of values copies each referenced value, so the saved
// copy no longer follows the statics when they change.
template <class... T> std::tuple<T...> Values(const std::tuple<T&...>& refs) { return refs; }

// Whether ent is whole, or one of its descendants (a target's own body).
bool PartOf(const TEntity& ent, const TEntity& whole) {
    // Walks up through each parent; a parent that lock cannot reach ends the walk, just as
    // reaching the root does.
    for (const TEntity* e = &ent; e;) {
        if (e == &whole) return true;
        const auto parent = e->parent.lock();
        e = parent.get();
    }
    return false;
}

} // namespace

std::shared_ptr<TEntity> TPick::Pick(float ax, float ay, float az, float bx, float by, float bz,
                                     float radius, bool obscurers_only) {
    // One state serves every pick: made with zero radii, it never squashes.
    static CollisionInfo state({}, {}, {});

    // A picked_time of 1 stands for nothing found; it stays 1 unless an entity is kept.
    picked_ent = nullptr;
    picked_time = 1.0f;
    const collision::Line line{{ax, ay, az}, {bx - ax, by - ay, bz - az}};
    // One record serves every entity, so each sweep after the first sees the contact left by
    // earlier ones.
    collision::Collision record;
    for (const auto& ent : ent_list) {
        // A pick_mode of 0 means the entity is not pickable, and hidden entities are skipped as
        // well.
        if (ent->pick_mode == 0 || ent->Hidden()) continue;
        if (obscurers_only && ent->obscurer == 0) continue;
        // The entity's pick mode selects which transform and tree the sweep is made against.
        const auto dest = collision::Destination::Prepare(*ent, ent->pick_mode, state);
        if (state.Pick(line, radius, record, dest.transform, dest.tree, ent->pick_mode))
            picked_ent = ent;
    }
    // On a miss, every other picked_ result is left untouched.
    if (!picked_ent) return nullptr;

    picked_x = CollisionInfo::col_coords.x;
    picked_y = CollisionInfo::col_coords.y;
    picked_z = CollisionInfo::col_coords.z;
    picked_nx = CollisionInfo::col_normal.x;
    picked_ny = CollisionInfo::col_normal.y;
    picked_nz = CollisionInfo::col_normal.z;
    picked_time = CollisionInfo::col_time;
    // Only a TMesh has surfaces, so any other entity gets no surface, though col_index is still
    // copied into picked_triangle.
    const auto* mesh = dynamic_cast<const TMesh*>(picked_ent.get());
    picked_surface = mesh ? mesh->GetSurface(CollisionInfo::col_surface) : nullptr;
    picked_triangle = CollisionInfo::col_index;
    return picked_ent;
}

std::shared_ptr<TEntity> TPick::CameraPick(const TCamera& cam, float x, float y) {
    // Window y runs downwards while wy runs upwards from the bottom. For example, with a height of
    // 600, y 0 gives wy 600.
    const float wy = static_cast<float>(TGlobal::height) - y;
    collision::Vector near_point, far_point;
    // Depths 0 and 1 give the near and far ends of the line. If either fails, the pick is cleared
    // as a miss without calling Pick.
    if (!Unproject(cam, x, wy, 0.0f, near_point) || !Unproject(cam, x, wy, 1.0f, far_point)) {
        picked_ent = nullptr;
        picked_time = 1.0f;
        return nullptr;
    }
    // The line runs from near to far, so picked_time measures the fraction of that depth range.
    return Pick(near_point.x, near_point.y, near_point.z, far_point.x, far_point.y, far_point.z,
                0.0f);
}

std::shared_ptr<TEntity> TPick::LinePick(float x, float y, float z, float dx, float dy, float dz,
                                         float radius) {
    // The offset is turned into an end point, so (1,2,3) with (0,0,10) ends at (1,2,13), and a
    // picked_time of 0.5 lies at (1,2,8).
    return Pick(x, y, z, x + dx, y + dy, z + dz, radius);
}

int TPick::EntityVisible(const TEntity& src, const TEntity& dest) {
    // The results are saved as values before the pick overwrites them.
    const auto saved = Values(PickedResults());
    // The line runs between the two entities' positions, and only obscurers can block it.
    const auto blocker = Pick(src.EntityX(1), src.EntityY(1), src.EntityZ(1), dest.EntityX(1),
                              dest.EntityY(1), dest.EntityZ(1), 0.0f, true);
    // A fresh tuple of references to the statics is assigned the saved values, which writes each
    // one back.
    PickedResults() = saved;
    // dest, or any of its descendants, being the first thing met still counts as visible.
    return !blocker || PartOf(*blocker, dest) ? 1 : 0;
}

// The getters read the stored results, which still hold the last hit's position after a later
// miss.
float TPick::PickedX() { return picked_x; }
float TPick::PickedY() { return picked_y; }
float TPick::PickedZ() { return picked_z; }
float TPick::PickedNX() { return picked_nx; }
float TPick::PickedNY() { return picked_ny; }
float TPick::PickedNZ() { return picked_nz; }
float TPick::PickedTime() { return picked_time; }
std::shared_ptr<TEntity> TPick::PickedEntity() { return picked_ent; }
std::shared_ptr<TSurface> TPick::PickedSurface() { return picked_surface; }
int TPick::PickedTriangle() { return picked_triangle; }

void TPick::Join(const std::shared_ptr<TEntity>& ent) {
    // Set here rather than at start-up, so that nothing depends on the order in
    // which static objects are made.
    if (!TEntity::pick_hooks.join) TEntity::pick_hooks = {Join, Leave};
    // No check is made for a duplicate, so an entity that joins twice is listed twice.
    ent_list.push_back(ent);
}

void TPick::Leave(TEntity& ent) {
    // Entities are matched by address, and every matching entry is removed, duplicates included.
    std::erase_if(ent_list, [&ent](const std::shared_ptr<TEntity>& e) { return e.get() == &ent; });
}

int TPick::ClearPicks() {
    // The picked position, normal, time and triangle are not reset here.
    ent_list.clear();
    picked_ent = nullptr;
    picked_surface = nullptr;
    return 0;
}
