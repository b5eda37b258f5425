// CollisionInfo: the state of one sweep of a moving ellipsoid, squashed into a
// sphere. It finds the nearest contact against each destination, answers it with
// a stop or a slide, and gives the final position; picks reuse one state.
#pragma once
#include <vector>

#include "collision/collision.h"
#include "collision/kernel_math.h"
#include "collision/push_out.h"

namespace collision {

class MeshCollider;

// Destination methods and responses, by number.
enum Method : int { METHOD_SPHERE = 1, METHOD_POLYGONS = 2, METHOD_BOX = 3 };
enum Response : int { RESPONSE_STOP = 1, RESPONSE_SLIDE = 2, RESPONSE_SLIDE_XZ = 3 };

constexpr int max_contacts = 10; // answered contacts per sweep before giving up

class CollisionInfo {
  public:
    Vector target;   // where the mover wants to end up (squashed)
    Vector position; // where it is now (squashed)
    Vector radii;
    Vector start; // where it was at creation (or pushed out to), not squashed
    Transform squash;
    float radius;
    float unsquash = 1.0f;
    float squash_factor = 1.0f; // radii.x / radii.y
    int plane_count = 0;
    Plane planes[2]; // the contact planes the slide is kept on
    Line path;       // the current movement segment
    Vector direction;
    float path_length; // in world units
    float path_length_xz;
    int hits = 0;
    bool squeezed = false; // between two facing planes: the mover goes back to start
    bool pushed = false;   // moved out of overlaps before the sweep
    float dest_radius = 1.0f;
    float dest_radius_y = 1.0f; // the sphere method meets an ellipsoid of both radii
    Box dest_box{{1, 1, 1}, {1, 1, 1}};

    // Results of the last detect, response, final or pick, shared by all states.
    static Vector col_pos, col_coords, col_normal;
    static float col_time;
    static int col_surface, col_index;

    // Radii below 0 count as 0, and an ellipsoid's radii are kept within a factor
    // of 100 of each other, so that its squash stays finite.
    CollisionInfo(const Vector& target, const Vector& position, const Vector& radii);

    // The ellipsoid (radius across, radius_y up) and box of the next destination.
    void SetDestination(float radius, float radius_y, const Box& box);
    // Sweeps the current path against one destination placed by t; tree serves
    // METHOD_POLYGONS. Returns whether the record improved.
    bool Detect(Collision& record, const Transform& t, const MeshCollider* tree, int method);
    // How far the destination placed by t is from position, as planes the mover
    // must stay in front of (see LeastPushOut), for every part of it closer to
    // the mover's centre than reach (squashed space; reach radius gathers just
    // the overlaps). Appended to out; soft as given.
    void Overlaps(const Transform& t, const MeshCollider* tree, int method, bool soft, float reach,
                  std::vector<Overlap>& out) const;
    // Moves position by push (squashed space) and sweeps from there again: it
    // becomes the start and the whole path. A mover going nowhere stays there.
    void Restart(const Vector& push);
    // Answers the record's contact; returns whether the sweep goes on.
    bool Respond(Collision& record, int response);
    // Whether the mover must be moved; the place is left in col_pos.
    bool Final();
    // Sweeps line (not squashed) with radius against one destination.
    bool Pick(const Line& line, float radius, Collision& record, const Transform& t,
              const MeshCollider* tree, int method);

  private:
    // line and radius in a space whose y is the world's times squash_by.
    bool HitTest(const Line& line, float radius, float squash_by, const Transform& t,
                 const MeshCollider* tree, int method, Collision& record) const;
    static void KeepContact(const Collision& record);
    // A contact found in a space carried from the squashed one by a linear map
    // whose transpose takes the contact's normal to n: record's normal becomes n
    // made unit, and its depth is measured in the squashed space.
    static void CarryBack(Collision& record, const Vector& n);
    Vector Squashed(const Vector& p) const { return {p.x, p.y * squash_factor, p.z}; }
    Vector Unsquashed(const Vector& p) const { return {p.x, p.y * unsquash, p.z}; }
    // Where the slide goes within the contact plane c and the remembered planes;
    // false when the sweep must end.
    bool SlideTarget(const Plane& c, int response);
    // Limits the slide dd to the length left; false when the mover must stop.
    bool LimitSlide(Vector& dd, int response) const;
};

} // namespace collision
