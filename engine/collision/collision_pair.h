// TCollisionPair: one collision rule (entities of a source type are stopped by
// those of a destination type, by a method, with a response), and the world's
// rules and per-type entity lists, with the update that sweeps every mover.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "core/entity.h"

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

    static bool ValidType(int type) { return type >= 0 && type < type_count; }
    // Entry and exit of ent's collision_type list; they also keep the lists in
    // step with CopyEntity and FreeEntity.
    static void Join(const std::shared_ptr<TEntity>& ent);
    static void Leave(TEntity& ent);

  private:
    static void Sweep(TEntity& mover, int type);
};
