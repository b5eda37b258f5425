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
// (a sphere of radius in its own squashed space), meets an ellipsoid of r across
// and ry along y: around the destination's centre, an ellipsoid of radii
// radius + r and radius / squash + ry, itself a sphere of radius + r in a space
// of its own. a carries the mover's squashed space there, k the world. Both
// movers of a pair see the same ellipsoid, whichever is swept.
struct MeetingSphere {
    float a = 1.0f, k = 1.0f;
    MeetingSphere(float radius, float squash, float r, float ry) {
        const float height = radius / squash + ry;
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

void CollisionInfo::SetDestination(float radius, float radius_y, const Box& box) {
    dest_radius = radius;
    dest_radius_y = radius_y;
    dest_box = box;
}

void CollisionInfo::CarryBack(Collision& record, const Vector& n) {
    const float length = n.Length();
    record.normal = n / length;
    record.depth /= length;
}

bool CollisionInfo::HitTest(const Line& line, float radius, float squash_by, const Transform& t,
                            const MeshCollider* tree, int method, Collision& record) const {
    switch (method) {
    case METHOD_SPHERE: {
        const float r = Radius(dest_radius);
        const MeetingSphere meet(radius, squash_by, r, Radius(dest_radius_y));
        if (!record.SphereCollide(ScaleY(line, meet.a), radius, ScaleY(t.v, meet.k), r))
            return false;
        CarryBack(record, ScaleY(record.normal, meet.a));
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
        CarryBack(record, ScaleY(frame.m * ScaleY(record.normal, squash_by), 1.0f / squash_by));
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

void CollisionInfo::Overlaps(const Transform& t, const MeshCollider* tree, int method, bool soft,
                             float reach, std::vector<Overlap>& out) const {
    // A plane found in a space carried from the squashed one by a linear map
    // whose transpose takes its normal to n.
    const auto add = [&](const Vector& n, float depth) {
        const float length = n.Length();
        if (!(length > 0.0f)) return;
        const Vector unit = n / length;
        out.push_back({unit, depth / length, Clearance(unit, squash_factor), soft});
    };
    switch (method) {
    case METHOD_SPHERE: {
        const float r = Radius(dest_radius);
        const MeetingSphere meet(radius, squash_factor, r, Radius(dest_radius_y));
        const Vector out_way = ScaleY(position, meet.a) - ScaleY(t.v, meet.k);
        const float distance = out_way.Length();
        if (!(distance < reach + r)) return;
        // Dead centre: out back the way it came, or up when it came no way.
        const Vector back = ScaleY(-direction, meet.a);
        const Vector way = distance > 0.0f        ? out_way / distance
                           : back.Length() > 0.0f ? back.Normalized()
                                                  : Vector{0, 1, 0};
        add(ScaleY(way, meet.a), radius + r - distance);
        break;
    }
    case METHOD_POLYGONS: {
        if (!tree) return;
        Transform squashed;
        squashed.m.j.y = squash_factor;
        tree->Overlaps(position, radius, reach, squash_factor != 1.0f ? squashed * t : t, soft,
                       squash_factor, out);
        break;
    }
    case METHOD_BOX: {
        const Transform frame = t.Unscaled(); // the box is met unscaled
        const Vector c = ScaleY(frame.RigidInverse() * Unsquashed(position), squash_factor);
        const Box box{ScaleY(dest_box.a, squash_factor), ScaleY(dest_box.b, squash_factor)};
        const Vector nearest{std::clamp(c.x, box.a.x, box.b.x), std::clamp(c.y, box.a.y, box.b.y),
                             std::clamp(c.z, box.a.z, box.b.z)};
        const Vector out_way = c - nearest;
        const float distance = out_way.Length();
        Vector n;
        float depth;
        if (distance > 0.0f) {
            if (!(distance < reach)) return;
            n = out_way / distance;
            depth = radius - distance;
        } else {
            // Inside: out through the nearest face.
            const float depths[6] = {c.x - box.a.x, box.b.x - c.x, c.y - box.a.y,
                                     box.b.y - c.y, c.z - box.a.z, box.b.z - c.z};
            const int face = static_cast<int>(std::min_element(depths, depths + 6) - depths);
            if (!std::isfinite(depths[face])) return;
            const Vector axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
            n = axes[face / 2] * (face % 2 == 0 ? -1.0f : 1.0f);
            depth = depths[face] + radius;
        }
        add(ScaleY(frame.m * ScaleY(n, squash_factor), unsquash), depth);
        break;
    }
    default:
        break;
    }
}

void CollisionInfo::Restart(const Vector& push) {
    if (path.d == Vector{}) target = target + push;
    pushed = true;
    position = position + push;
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
    // A start that overlaps what it meets (by depth) is not pushed out here:
    // that was done for every overlap at once before the sweep, and what is
    // left has no room (see TCollisionPair::PushOut). The contact plane then
    // runs through the start, so the mover goes no deeper.
    const Vector contact = path.At(record.time);
    col_coords = contact + record.normal * (record.depth - radius);
    col_coords.y *= unsquash;

    // Out of contacts: the mover keeps the way it made so far.
    if (++hits >= max_contacts) {
        target = position;
        return false;
    }

    // The contact plane, pushed out a little so that the mover stays clear of it.
    Plane c = Plane::At(contact, record.normal);
    c.d -= Clearance(record.normal, squash_factor);
    // Only a contact ahead moves the mover along its path: one met at the start
    // may lie a rounding's width off its plane, which puts the plane anywhere
    // along a path that runs nearly within it.
    const bool ahead = record.depth == 0.0f;
    record.time = c.T(path);
    if (ahead && record.time > 0.0f && record.time <= 1.0f) {
        position = path.At(record.time);
        path_length *= 1.0f - record.time;
        path_length_xz *= 1.0f - record.time;
    } else if (c.Distance(position) < 0.0f) {
        position = c.Nearest(position); // started within the clearance: out to it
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
    if (hits == 0 && !pushed) return false;
    col_pos = squeezed ? start : Unsquashed(target);
    return true;
}

} // namespace collision
