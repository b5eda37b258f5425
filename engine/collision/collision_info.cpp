#include "collision/collision_info.h"

#include <algorithm>
#include <cmath>

#include "collision/mesh_collider.h"

namespace collision {

Vector CollisionInfo::col_pos, CollisionInfo::col_coords, CollisionInfo::col_normal;
float CollisionInfo::col_time = 0.0f;
int CollisionInfo::col_surface = 0, CollisionInfo::col_index = 0;

namespace {

constexpr float max_squash = 100.0f; // how far an ellipsoid's radii may differ
constexpr float walkable = 0.5f;     // world normal y of the steepest slope walked on

float LengthXZ(const Vector& v) { return Vector{v.x, 0.0f, v.z}.Length(); }

// Points and lines carried into a space whose y is a times this one's.
Vector ScaleY(const Vector& p, float a) { return {p.x, p.y * a, p.z}; }
Line ScaleY(const Line& line, float a) { return {ScaleY(line.o, a), ScaleY(line.d, a)}; }
// A unit normal carried the same way, unit again.
Vector ScaleNormalY(const Vector& n, float a) {
    return a == 1.0f ? n : Vector{n.x, n.y / a, n.z}.Normalized();
}

// Below 0 (or NaN) counts as 0.
float Radius(float r) { return r > 0.0f ? r : 0.0f; }

// Where the mover, an ellipsoid of radius across and radius / squash along y
// (a sphere of radius in its own squashed space), meets a sphere of dest_radius:
// around the sphere's centre, an ellipsoid of radii radius + r and
// radius / squash + r, itself a sphere of radius + r in a space of its own.
// a carries the mover's squashed space there, k the world.
struct MeetingSphere {
    float a = 1.0f, k = 1.0f;
    MeetingSphere(float radius, float squash, float r) {
        const float height = radius / squash + r;
        if (height <= 0.0f) return; // two points: no shape to keep
        k = (radius + r) / height;
        a = k / squash;
    }
};

} // namespace

CollisionInfo::CollisionInfo(const Vector& target, const Vector& position, const Vector& radii)
    : target(target), position(position), start(position) {
    float rx = Radius(radii.x), ry = Radius(radii.y);
    if (rx != ry) {
        rx = std::max(rx, ry / max_squash);
        ry = std::max(ry, rx / max_squash);
    }
    this->radii = {rx, ry, rx};
    radius = rx;
    if (rx != ry) {
        squash_factor = rx / ry;
        squash.m.j.y = squash_factor;
        unsquash = 1.0f / squash_factor;
        this->position.y *= squash_factor;
        this->target.y *= squash_factor;
    }
    path = {this->position, this->target - this->position};
    direction = path.d;
    path_length = Unsquashed(path.d).Length();
    path_length_xz = LengthXZ(path.d);
}

void CollisionInfo::SetDestination(float radius, const Box& box) {
    dest_radius = radius;
    dest_box = box;
}

bool CollisionInfo::HitTest(const Line& line, float radius, float squash_by, const Transform& t,
                            const MeshCollider* tree, int method, Collision& record) const {
    switch (method) {
    case METHOD_SPHERE: {
        const float r = Radius(dest_radius);
        const MeetingSphere meet(radius, squash_by, r);
        if (!record.SphereCollide(ScaleY(line, meet.a), radius, ScaleY(t.v, meet.k), r))
            return false;
        record.normal = ScaleNormalY(record.normal, 1.0f / meet.a);
        break;
    }
    case METHOD_POLYGONS: {
        if (!tree) return false;
        Transform squashed;
        squashed.m.j.y = squash_by;
        return tree->Collide(line, radius, squash_by != 1.0f ? squashed * t : t, record);
    }
    case METHOD_BOX: {
        // The box's frame with the mover upright in it: its y is squashed there.
        const Transform frame = t.Unscaled(); // the box is met unscaled
        const Line local = ScaleY(frame.RigidInverse() * ScaleY(line, 1.0f / squash_by), squash_by);
        const Box box{ScaleY(dest_box.a, squash_by), ScaleY(dest_box.b, squash_by)};
        if (!record.BoxCollide(local, radius, box)) return false;
        const Vector world = frame.m * ScaleNormalY(record.normal, 1.0f / squash_by);
        record.normal = ScaleNormalY(world, squash_by);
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
    if (!HitTest(path, radius, squash_factor, t, tree, method, record)) return false;
    KeepContact(record);
    col_normal = ScaleNormalY(record.normal, unsquash); // the surface's own normal
    return true;
}

bool CollisionInfo::PushOut(const Transform& t, const MeshCollider* tree, int method) {
    Vector n; // the way out, in the squashed space
    switch (method) {
    case METHOD_SPHERE: {
        const float r = Radius(dest_radius);
        const MeetingSphere meet(radius, squash_factor, r);
        const Vector centre = ScaleY(t.v, meet.k);
        const Vector out = ScaleY(position, meet.a) - centre;
        const float distance = out.Length();
        if (!(distance < radius + r)) return false;
        // Dead centre: back the way it came, or up when it came no way.
        const Vector back = ScaleY(-direction, meet.a);
        const Vector way = distance > 0.0f        ? out / distance
                           : back.Length() > 0.0f ? back.Normalized()
                                                  : Vector{0, 1, 0};
        position = ScaleY(centre + way * (radius + r), 1.0f / meet.a);
        n = ScaleNormalY(way, 1.0f / meet.a);
        break;
    }
    case METHOD_POLYGONS: {
        if (!tree) return false;
        Transform squashed;
        squashed.m.j.y = squash_factor;
        return tree->PushOut(position, radius, squash_factor,
                             squash_factor != 1.0f ? squashed * t : t);
    }
    case METHOD_BOX: {
        const Transform frame = t.Unscaled(); // the box is met unscaled
        Vector c = ScaleY(frame.RigidInverse() * Unsquashed(position), squash_factor);
        const Box box{ScaleY(dest_box.a, squash_factor), ScaleY(dest_box.b, squash_factor)};
        const Vector nearest{std::clamp(c.x, box.a.x, box.b.x), std::clamp(c.y, box.a.y, box.b.y),
                             std::clamp(c.z, box.a.z, box.b.z)};
        const Vector out = c - nearest;
        const float distance = out.Length();
        if (distance > 0.0f) {
            if (!(distance < radius)) return false;
            n = out / distance;
            c = nearest + n * radius;
        } else {
            // Inside: out through the nearest face.
            const float depths[6] = {c.x - box.a.x, box.b.x - c.x, c.y - box.a.y,
                                     box.b.y - c.y, c.z - box.a.z, box.b.z - c.z};
            const int face = static_cast<int>(std::min_element(depths, depths + 6) - depths);
            const float sign = face % 2 == 0 ? -1.0f : 1.0f;
            const float to = face % 2 == 0 ? -depths[face] - radius : depths[face] + radius;
            const Vector axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
            n = axes[face / 2] * sign;
            c = c + axes[face / 2] * to;
        }
        position = Squashed(frame * ScaleY(c, 1.0f / squash_factor));
        n = ScaleNormalY(frame.m * ScaleNormalY(n, 1.0f / squash_factor), squash_factor);
        break;
    }
    default:
        return false;
    }
    position = position + n * Clearance(n, squash_factor);
    return true;
}

void CollisionInfo::Restart() {
    start = Unsquashed(position);
    path = {position, target - position};
    direction = path.d;
    path_length = Unsquashed(path.d).Length();
    path_length_xz = LengthXZ(path.d);
}

bool CollisionInfo::Pick(const Line& line, float radius, Collision& record, const Transform& t,
                         const MeshCollider* tree, int method) {
    if (!HitTest(line, radius, 1.0f, t, tree, method, record)) return false;
    KeepContact(record);
    col_coords = line.At(record.time) - record.normal * radius;
    return true;
}

bool CollisionInfo::Respond(Collision& record, int response) {
    const Vector contact = path.At(record.time);
    col_coords = contact - record.normal * radius;
    col_coords.y *= unsquash;

    // Out of contacts: the mover keeps the way it made so far.
    if (++hits >= max_contacts) {
        target = position;
        return false;
    }

    // The contact plane, pushed out a little so that the mover stays clear of it.
    Plane c = Plane::At(contact, record.normal);
    c.d -= Clearance(record.normal, squash_factor);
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
    if (!SlideTarget(c, response)) return false;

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

bool CollisionInfo::SlideTarget(const Plane& c, int response) {
    // A walker (measured in x and z) on ground it can walk keeps its way across
    // the ground: the target drops or rises onto the plane straight down or up,
    // so that pressing into a slope never turns into sliding down it.
    const bool upright = response == RESPONSE_SLIDE_XZ && ScaleNormalY(c.n, unsquash).y >= walkable;
    const Vector nv =
        upright ? target - Vector{0, c.Distance(target) / c.n.y, 0} : c.Nearest(target);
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
            squeezed = true;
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
    // In world units, so that a slide of a flat or tall ellipsoid is as long as
    // the movement it continues.
    const float length = response == RESPONSE_SLIDE ? Unsquashed(dd).Length() : LengthXZ(dd);
    const float allowed = response == RESPONSE_SLIDE ? path_length : path_length_xz;
    if (length <= EPSILON) return false;
    if (length > allowed) dd = dd * (allowed / length);
    return true;
}

bool CollisionInfo::Final() {
    if (hits == 0) return false;
    col_pos = squeezed ? start : Unsquashed(target);
    return true;
}

} // namespace collision
