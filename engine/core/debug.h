// TDebug: an on-screen debug overlay for development. It counts the world's entities
// by class and steps through an entity's descendants and surfaces with the numeric
// keypad, drawing a sphere round the selection, a red copy of the selected surface
// and markers, with text pages about it. Called each frame after RenderWorld.
#pragma once
#include <memory>
#include <string>

class TCamera;
class TEntity;
class TMesh;
class TSurface;

class TDebug {
  public:
    // Keypad keys read by DebugEntity (virtual-key codes).
    static constexpr int key_show = 96;          // keypad 0: show or hide the debug meshes
    static constexpr int key_first_page = 97;    // keypad 1 .. 5: text pages 1 .. 5
    static constexpr int key_next_surface = 106; // keypad *
    static constexpr int key_next_child = 107;   // keypad +
    static constexpr int key_prev_child = 109;   // keypad -
    static constexpr int key_prev_surface = 111; // keypad /

    static int cno;       // selected descendant, depth first; 0 is the entity itself
    static int surf_no;   // selected surface, from 1; 0 when the selection has none
    static int info;      // text page shown, 1 .. 5
    static int show_ents; // 1 while the debug meshes are shown
    static std::shared_ptr<TMesh> bounding_sphere;
    static std::shared_ptr<TMesh> debug_mesh; // holds debug_surf, drawn over everything
    static std::shared_ptr<TSurface> debug_surf;
    static std::shared_ptr<TMesh> marker; // kept for the page's set of fields; unused

    // "Entities: ", "Cameras: ", ... at the left edge.
    static int DebugWorld();
    // Reads the keypad, updates the debug meshes and writes the chosen page about
    // the selection, which it returns (none when ent is none).
    static std::shared_ptr<TEntity> DebugEntity(const std::shared_ptr<TEntity>& ent,
                                                const std::shared_ptr<TCamera>& cam);
    static int UpdateBoundingSphere(const std::shared_ptr<TEntity>& ent);
    static int UpdateSurface(const std::shared_ptr<TEntity>& ent,
                             const std::shared_ptr<TSurface>& surf);
    // "X" at the centre of a mesh's bounding box, "O" at the entity's position.
    static int UpdateMarker(const std::shared_ptr<TEntity>& ent,
                            const std::shared_ptr<TCamera>& cam);
    static int EntityInfo1(const std::shared_ptr<TEntity>& ent); // position and matrix
    static int EntityInfo2(const std::shared_ptr<TEntity>& ent,
                           const std::shared_ptr<TSurface>& surf); // surface counts
    static int EntityInfo3(const std::shared_ptr<TEntity>& ent,
                           const std::shared_ptr<TSurface>& surf); // surface and entity brushes
    static int EntityInfo4(const std::shared_ptr<TEntity>& ent,
                           const std::shared_ptr<TCamera>& cam); // in view of the camera
};
