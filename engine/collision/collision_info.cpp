#include "collision/collision_info.h"

#include <cmath>

#include "collision/mesh_collider.h"

namespace collision {

Vector CollisionInfo::col_pos, CollisionInfo::col_coords, CollisionInfo::col_normal;
float CollisionInfo::col_time = 0.0f;
int CollisionInfo::col_surface = 0, CollisionInfo::col_index = 0;

namespace {

float LengthXZ(const Vector& v) { return Vector{v.x, 0.0f, v.z}.Length(); }

// Each axis made unit length, so that the box is met in the unscaled frame.
Transform Unscaled(const Transform& t) {
    return {{t.m.i.Normalized(), t.m.j.Normalized(), t.m.k.Normalized()}, t.v};
}

} // namespace

CollisionInfo::CollisionInfo(const Vector& target, const Vector& position, const Vector& radii)
    : target(target), position(position), radii(radii), start(position), radius(radii.x) {
    if (radii.x != radii.y) {
        squash_factor = radii.x / radii.y;
        squash.m.j.y = squash_factor;
        unsquash = 1.0f / squash_factor;
        this->position.y *= squash_factor;
        this->target.y *= squash_factor;
    }
    path = {this->position, this->target - this->position};
    direction = path.d;
    path_length = path.d.Length();
    path_length_xz = LengthXZ(path.d);
}

void CollisionInfo::SetDestination(float radius, const Box& box) {
    dest_radius = radius;
    dest_box = box;
}

bool CollisionInfo::HitTest(const Line& line, float radius, const Transform& t,
                            const MeshCollider* tree, int method, Collision& record) const {
    switch (method) {
    case METHOD_SPHERE:
        if (!record.SphereCollide(line, radius, t.v, dest_radius)) return false;
        break;
    case METHOD_POLYGONS:
        return tree && tree->Collide(line, radius, t, record);
    case METHOD_BOX: {
        const Transform frame = Unscaled(t);
        if (!record.BoxCollide(frame.RigidInverse() * line, radius, dest_box)) return false;
        record.normal = frame.m * record.normal;
        break;
    }
    default:
        return false;
    }
    // A sphere or box has no surface: clear what an earlier tree hit left.
    record.surface = 0;
    record.index = 0;
    return true;
}

void CollisionInfo::KeepContact(const Collision& record) {
    col_normal = record.normal;
    col_time = record.time;
    col_surface = record.surface;
    col_index = record.index;
}

bool CollisionInfo::Detect(Collision& record, const Transform& t, const MeshCollider* tree,
                           int method) {
    const Transform placed = squash_factor != 1.0f ? squash * t : t;
    if (!HitTest(path, radius, placed, tree, method, record)) return false;
    KeepContact(record);
    return true;
}

bool CollisionInfo::Pick(const Line& line, float radius, Collision& record, const Transform& t,
                         const MeshCollider* tree, int method) {
    if (!HitTest(line, radius, t, tree, method, record)) return false;
    KeepContact(record);
    col_coords = line.At(record.time) - record.normal * radius;
    return true;
}

bool CollisionInfo::Respond(Collision& record, int response) {
    const Vector contact = path.At(record.time);
    col_coords = contact - record.normal * radius;
    col_coords.y *= unsquash;

    if (++hits >= max_contacts) return false;

    // The contact plane, pushed out a little so that the mover stays clear of it.
    Plane c = Plane::At(contact, record.normal);
    c.d -= COLLISION_EPSILON;
    record.time = c.T(path);
    if (record.time > 0.0f) {
        position = path.At(record.time);
        path_length *= 1.0f - record.time;
        path_length_xz *= 1.0f - record.time;
    }

    if (response == RESPONSE_STOP) {
        target = position;
        return false;
    }
    if (!SlideTarget(c)) return false;

    Vector dd = target - position;
    if (dd.Dot(direction) <= 0.0f || !LimitSlide(dd, response)) {
        target = position;
        return false;
    }
    path = {position, dd};
    target = position + dd;
    planes[plane_count++] = c;
    return true;
}

bool CollisionInfo::SlideTarget(const Plane& c) {
    const Vector nv = c.Nearest(target);
    if (plane_count == 0) {
        target = nv;
        return true;
    }
    if (plane_count == 1) {
        if (planes[0].Distance(nv) >= 0.0f) {
            target = nv;
            plane_count = 0;
            return true;
        }
        // Squeezed between two nearly parallel planes: give up the sweep.
        if (std::abs(planes[0].n.Dot(c.n)) >= 0.999999f) {
            hits = max_contacts;
            return false;
        }
        target = c.Intersect(planes[0]).Nearest(target); // along the crease
        return true;
    }
    if (planes[0].Distance(nv) >= 0.0f && planes[1].Distance(nv) >= 0.0f) {
        target = nv;
        plane_count = 0;
        return true;
    }
    target = position; // in a corner of three planes
    return false;
}

bool CollisionInfo::LimitSlide(Vector& dd, int response) const {
    if (response != RESPONSE_SLIDE && response != RESPONSE_SLIDE_XZ) return true;
    const float length = response == RESPONSE_SLIDE ? dd.Length() : LengthXZ(dd);
    const float allowed = response == RESPONSE_SLIDE ? path_length : path_length_xz;
    if (length <= EPSILON) return false;
    if (length > allowed) dd = dd * (allowed / length);
    return true;
}

bool CollisionInfo::Final() {
    if (hits == 0) return false;
    if (hits < max_contacts) {
        col_pos = {target.x, target.y * unsquash, target.z};
    } else {
        col_pos = start; // gave up or squeezed
    }
    return true;
}

} // namespace collision
