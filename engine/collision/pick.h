// TPick: picking, the search for the first pickable entity along a line (through
// a camera's screen point, along an entity's axis, or any line), and the results
// of the last successful pick, all in world user space.
#pragma once
#include <memory>

#include "core/entity.h"

class TCamera;
class TSurface;

class TPick {
  public:
    static TEntity::EntityList ent_list; // pickable entities, in the order they became so
    static float picked_x, picked_y, picked_z;
    static float picked_nx, picked_ny, picked_nz;
    static float picked_time; // 0 at the line's start, 1 at its end; 1 when nothing was found
    static std::shared_ptr<TEntity> picked_ent;
    static std::shared_ptr<TSurface> picked_surface;
    static int picked_triangle;

    // x, y in window pixels, y downwards. A camera that has not rendered yet has
    // no view to pick through: nothing is found.
    static std::shared_ptr<TEntity> CameraPick(const TCamera& cam, float x, float y);
    static std::shared_ptr<TEntity> LinePick(float x, float y, float z, float dx, float dy,
                                             float dz, float radius = 0.0f);
    // 1 when no pickable obscurer lies between the two but dest or one of its
    // children; the picked results are left as they were.
    static int EntityVisible(const TEntity& src, const TEntity& dest);
    static float PickedX();
    static float PickedY();
    static float PickedZ();
    static float PickedNX();
    static float PickedNY();
    static float PickedNZ();
    static float PickedTime();
    static std::shared_ptr<TEntity> PickedEntity();
    static std::shared_ptr<TSurface> PickedSurface();
    static int PickedTriangle();
    // Sweeps a sphere of radius from a to b against every shown pickable entity and
    // keeps the nearest contact; none when nothing is met.
    // obscurers_only: entities whose obscurer is 0 are passed through.
    static std::shared_ptr<TEntity> Pick(float ax, float ay, float az, float bx, float by, float bz,
                                         float radius, bool obscurers_only = false);

    // Entry and exit of ent_list; they also keep it in step with CopyEntity and
    // FreeEntity.
    static void Join(const std::shared_ptr<TEntity>& ent);
    static void Leave(TEntity& ent);
    // Empties ent_list and forgets the picked entity and surface (world clearing).
    static int ClearPicks();
};
