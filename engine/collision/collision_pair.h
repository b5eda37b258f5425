// TCollisionPair: one collision rule (entities of a source type are stopped by
// those of a destination type, by a method, with a response), and the world's
// rules and per-type entity lists, with the update that sweeps every mover.
#pragma once
#include <array>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "collision/broad_phase.h"
#include "collision/kernel_math.h"
#include "core/entity.h"

namespace collision {
class CollisionInfo;
struct Overlap;
struct Destination;
} // namespace collision

class TCollisionPair {
  public:
    static constexpr int type_count = 100; // collision types 0..99; 0 means none

    int src_type = 0;
    int des_type = 0;
    int col_method = 0; // 1 sphere, 2 polygons, 3 box
    int response = 0;   // 1 stop, 2 slide, 3 slide with the length measured in x and z

    static std::vector<TCollisionPair> list; // in order of creation
    // The entities of each type, in the order they received it.
    static std::array<TEntity::EntityList, type_count> ent_lists;

    // Sets the rule for a pair of types, in place when it exists. Types outside
    // 0..99 are refused.
    static int Collisions(int src_type, int des_type, int method, int response);
    // Removes every rule; entities keep their types.
    static int ClearCollisions();
    // Sweeps every shown entity of every type from where it stood at the last
    // update to where it stands now against the destinations of its rules,
    // records its impacts and puts it where the responses leave it. The first
    // step of the world update.
    static int UpdateCollisions();

    // A rule's destinations are found through a grid from this many on; a test
    // may set it out of reach to compare with testing every destination.
    static inline std::size_t grid_min_destinations = 8;

    static bool ValidType(int type) { return type >= 0 && type < type_count; }
    // Entry and exit of ent's collision_type list; they also keep the lists in
    // step with CopyEntity and FreeEntity.
    static void Join(const std::shared_ptr<TEntity>& ent);
    static void Leave(TEntity& ent);

    // Forgets what ent stood on (it was placed anew, or leaves its type).
    static void Forget(const TEntity& ent);

  private:
    // Normal y (world) of the steepest ground a mover is carried by.
    static constexpr float walkable_normal_y = 0.5f;
    // What a mover stood on at the end of its last sweep: the ground, where the
    // ground was, and the mover's place in the ground's own frame.
    struct Support {
        std::weak_ptr<TEntity> ground;
        collision::Transform placed;
        collision::Vector local;
    };
    static std::unordered_map<const TEntity*, Support> supports;
    // Copies that joined a type and have not been swept since.
    static std::unordered_set<const TEntity*> fresh;
    // During an update: the movers swept so far, and the types that are sources.
    static std::unordered_set<const TEntity*> swept;
    // Destinations found at a place that is not finite, each said once.
    static std::unordered_set<const TEntity*> unplaced;
    static std::array<bool, type_count> is_source;
    // Per rule, in list's order: a grid over its destinations, built at each
    // update when they are many, with each destination's entry number.
    struct RuleGrid {
        bool built = false;
        collision::BroadPhase grid;
        std::unordered_map<const TEntity*, int> entry;
        std::vector<std::shared_ptr<TEntity>> members; // by entry number
    };
    static std::vector<RuleGrid> grids;

    static void Sweep(TEntity& mover, int type);
    // Every shown destination of the rules of type but mover, in rule order.
    // Visit (destination, rule, how the kernel sees it).
    // Destinations whose reach box misses reach are left out.
    template <class Visit>
    static void ForEachDestination(const TEntity& mover, int type, collision::CollisionInfo& state,
                                   const collision::Box& reach, Visit visit);
    // Where the mover may touch anything within radii times its largest radius:
    // along the pass's whole path, or around its start.
    static collision::Box SweepReach(const collision::CollisionInfo& state, bool along_path,
                                     float radii);
    // Where dest is met this update, and the box it can be met in by a method.
    static collision::Transform Placed(const TEntity& dest);
    static collision::Box Reach(TEntity& dest, int method);
    static void BuildGrids();
    static void MoveInGrids(TEntity& ent);
    // Whether dest is placed where it can be met; says so once when it is not.
    static bool Placeable(const TEntity& dest, const collision::Transform& placed);
    // Moves mover with the ground it stood on, by as much as the ground moved
    // since; the sweep still starts where it stood.
    static void Carry(TEntity& mover);
    // Moves the start of state out of what overlaps it, all at once.
    static void PushOut(const TEntity& mover, int type, collision::CollisionInfo& state);
    // Gathers into overlaps every part of the destinations closer to the start's
    // centre than radii times the mover's radius; returns whether one overlaps it.
    static bool GatherOverlaps(const TEntity& mover, int type, collision::CollisionInfo& state,
                               float radii, std::vector<collision::Overlap>& overlaps);
    static void KeepSupport(const TEntity& mover, const collision::Vector& placed);
};
