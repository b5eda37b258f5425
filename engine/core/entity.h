// TEntity: the base of everything placed in the 3D world (cameras, lights, pivots,
// meshes, sprites, bones). It holds the local transform, the world matrix kept in
// step with it, the place in the parent-child tree and the global entity list.
#pragma once
#include <algorithm>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/matrix.h"
#include "geometry/brush.h"

class TCollisionImpact;
class TSurface;

// Commands take and return user space (left-handed, +z forward, degrees); fields
// and matrices are in internal space, OpenGL's right-handed one: z is negated and
// pitch is stored negated. glob 1 asks for world space, 0 for the parent's space.
// Invariant: mat = S(sx, sy, sz) x R(rx, ry, rz) x T(px, py, pz) x parent's mat.
class TEntity : public std::enable_shared_from_this<TEntity> {
  public:
    using EntityList = std::list<std::shared_ptr<TEntity>>;

    EntityList child_list;                 // in the order attached
    std::weak_ptr<TEntity> parent;         // none for a root; children do not keep parents alive
    TMatrix mat;                           // world matrix
    float px = 0.0f, py = 0.0f, pz = 0.0f; // local position; pz is -z
    float sx = 1.0f, sy = 1.0f, sz = 1.0f;
    float rx = 0.0f, ry = 0.0f, rz = 0.0f;            // rx is -pitch, ry yaw, rz roll
    float qw = 0.0f, qx = 0.0f, qy = 0.0f, qz = 0.0f; // animation rotation, untouched here
    std::string name;
    std::string class_name; // "Camera", "Light", "Pivot", "Mesh", "Sprite" or "Bone"
    int hide = 0;
    int order = 0;
    float alpha_order = 0.0f; // squared camera distance, for sorting transparent meshes
    int auto_fade = 0;
    float fade_near = 0.0f, fade_far = 0.0f;
    float fade_alpha = 0.0f;
    TBrush brush;
    float cull_radius = 0.0f; // negative when fixed by MeshCullRadius; |value| is used
    float radius_x = 1.0f, radius_y = 1.0f;
    float box_x = -1.0f, box_y = -1.0f, box_z = -1.0f;
    float box_w = 2.0f, box_h = 2.0f, box_d = 2.0f;
    int collision_type = 0;
    int no_collisions = 0;
    std::vector<std::shared_ptr<TCollisionImpact>> collision;
    int pick_mode = 0;
    int obscurer = 0;
    int anim = 0, anim_render = 0, anim_mode = 0;
    float anim_time = 0.0f, anim_speed = 0.0f;
    int anim_seq = 0, anim_trans = 0;
    int anim_dir = 1;
    std::vector<int> anim_seqs_first = {0}, anim_seqs_last = {0};
    int no_seqs = 0, anim_update = 0;
    float old_x = 0.0f, old_y = 0.0f, old_z = 0.0f;
    // The entity's place in entity_list while it is there, so leaving costs O(1).
    std::optional<EntityList::iterator> link;

    // Every live entity, sorted by order as inserted (see EntityListAdd).
    static EntityList entity_list;
    // Result of the last TFormPoint, TFormVector or TFormNormal, in user space.
    static float tformed_x, tformed_y, tformed_z;

    // How an entity joins and leaves a list that another subsystem keeps by a field
    // of the entity (the list of its collision_type, the pick list). The owner sets
    // the hooks; copying and freeing call them so that those lists stay in step.
    struct ListHooks {
        std::function<void(const std::shared_ptr<TEntity>&)> join;
        std::function<void(TEntity&)> leave;
    };
    static ListHooks collision_hooks;
    static ListHooks pick_hooks;

    TEntity() = default;
    TEntity(const TEntity&) = delete;
    TEntity& operator=(const TEntity&) = delete;
    virtual ~TEntity() = default;

    virtual std::shared_ptr<TEntity> CopyEntity(const std::shared_ptr<TEntity>& parent) = 0;
    virtual int Update() = 0;
    // Leaves every list and frees the whole subtree. Subclasses do their own part
    // first, then call this.
    virtual int FreeEntity();
    virtual int PositionEntity(float x, float y, float z, int glob);
    virtual int MoveEntity(float x, float y, float z); // along the entity's own axes
    virtual int TranslateEntity(float x, float y, float z, int glob);
    virtual int ScaleEntity(float x, float y, float z, int glob);
    virtual int RotateEntity(float pitch, float yaw, float roll, int glob);
    virtual int TurnEntity(float pitch, float yaw, float roll, int glob); // glob is ignored
    virtual int PointEntity(const std::shared_ptr<TEntity>& target, float roll);
    // ---- Animation (models/entity_animation.cpp) ----
    // Frames are absolute frame numbers; sequence 0 is the whole animation. A
    // sequence number that does not exist leaves everything as it was.
    // A new sequence from first_frame to last_frame, counted from the start of seq.
    virtual int ExtractAnimSeq(int first_frame, int last_frame, int seq);
    // Mode 0 stop, 1 loop, 2 ping-pong, 3 once; trans > 0 blends into seq over
    // that many updates.
    virtual int Animate(int mode, float speed, int seq, int trans);
    virtual int SetAnimTime(float time, int seq); // poses at time frames into seq, stopped
    virtual int AnimSeq() const;
    virtual int AnimLength() const;
    virtual float AnimTime() const; // frames into the sequence; 0 while blending or stopped
    virtual int Animating() const;
    // Sequences and keys a program adds to an animated mesh. A new sequence starts
    // one frame after the last of sequence 0, which grows to cover it; -1 when no
    // sequence is added (not an animated mesh, a negative length, nothing matched).
    virtual int AddAnimSeq(int length); // last minus first frame of the new sequence
    // Keys of another B3D file's bones, matched to this mesh's bones by name.
    virtual int LoadAnimSeq(const std::string& file);
    // Keys the current local pose of a bone, or of every bone of an animated mesh, at
    // frame of the whole animation; 1 when a key was written.
    virtual int SetAnimKey(int frame, int pos, int rot, int scale);
    // ---- End of animation ----
    // ---- Appearance and ordering ----
    // All but EntityAutoFade and EntityOrder write into brush, which the mesh
    // renderer combines with each surface's brush. Colours are 0..255.
    virtual int EntityColor(float red, float green, float blue);
    virtual int EntityAlpha(float alpha);
    virtual int EntityShininess(float shine);
    // Layer index 0..7 (others are ignored); frame is clamped to tex's frames and
    // serves every layer: the last call sets it.
    virtual int EntityTexture(const std::shared_ptr<TTexture>& tex, int frame = 0, int index = 0);
    virtual int EntityBlend(int blend);
    virtual int EntityFX(int fx);
    // Only stores the range; the fade itself is worked out by each camera pass.
    virtual int EntityAutoFade(float near_dist, float far_dist);
    // Copies every brush value but tex_frame; brush is not kept.
    virtual int PaintEntity(const TBrush& brush);
    // Sets order. entity_list keeps the place EntityListAdd gave the entity.
    virtual int EntityOrder(int order);
    // ---- End of appearance and ordering ----
    // ---- Collisions and picking (engine/collision/entity_collision.cpp) ----
    // Collision types are 0..99 (0: none); others are refused. A change of type
    // moves the entity (and, with recursive 1, its subtree) to the new type's list.
    virtual int EntityType(int type, int recursive = 0);
    virtual int GetEntityType() const;
    virtual int EntityRadius(float rx, float ry = 0.0f); // ry 0 takes rx
    virtual int EntityBox(float x, float y, float z, float w, float h, float d);
    // Forgets the impacts and starts the next sweep from where the entity stands.
    virtual int ResetEntity();
    virtual int CountCollisions() const;
    // An entity of type that this one ran into, or that ran into this one, at the
    // last update.
    virtual std::shared_ptr<TEntity> EntityCollided(int type) const;
    // Impacts count from 1; out of range gives 0 or none.
    virtual float CollisionX(int index) const;
    virtual float CollisionY(int index) const;
    virtual float CollisionZ(int index) const;
    virtual float CollisionNX(int index) const;
    virtual float CollisionNY(int index) const;
    virtual float CollisionNZ(int index) const;
    virtual float CollisionTime(int index) const;
    virtual std::shared_ptr<TEntity> CollisionEntity(int index) const;
    virtual std::shared_ptr<TSurface> CollisionSurface(int index) const;
    virtual int CollisionTriangle(int index) const;
    // 0 not pickable, 1 sphere, 2 polygons, 3 box; obscurer 0 lets EntityVisible see
    // through it.
    virtual int EntityPickMode(int mode, int obscurer = 1);
    virtual std::shared_ptr<TEntity> EntityPick(float range); // along the entity's +z
    // ---- End of collisions and picking ----
    virtual int ShowEntity();
    virtual int HideEntity();
    virtual int Hidden() const; // 1 when this entity or any ancestor is hidden
    virtual int NameEntity(const std::string& name);
    // Refused (nothing changes) when parent is this entity or one of its descendants.
    virtual int EntityParent(const std::shared_ptr<TEntity>& parent, int glob);
    virtual std::shared_ptr<TEntity> GetParent() const;
    virtual float EntityX(int glob) const;
    virtual float EntityY(int glob) const;
    virtual float EntityZ(int glob) const;
    virtual float EntityPitch(int glob) const;
    virtual float EntityYaw(int glob) const;
    virtual float EntityRoll(int glob) const;
    virtual std::string EntityClass() const;
    virtual std::string EntityName() const;
    virtual int CountChildren() const;
    virtual std::shared_ptr<TEntity> GetChild(int n) const; // 1-based
    virtual std::shared_ptr<TEntity> FindChild(const std::string& name) const;
    virtual float EntityDistance(const std::shared_ptr<TEntity>& other) const;
    // Absolute angles at which an entity here would face other.
    virtual float DeltaYaw(const std::shared_ptr<TEntity>& other) const;
    virtual float DeltaPitch(const std::shared_ptr<TEntity>& other) const;
    // From the space of src to that of dest; none is world space.
    static int TFormPoint(float x, float y, float z, const std::shared_ptr<TEntity>& src,
                          const std::shared_ptr<TEntity>& dest);
    static int TFormVector(float x, float y, float z, const std::shared_ptr<TEntity>& src,
                           const std::shared_ptr<TEntity>& dest);
    static int TFormNormal(float x, float y, float z, const std::shared_ptr<TEntity>& src,
                           const std::shared_ptr<TEntity>& dest);
    static float TFormedX();
    static float TFormedY();
    static float TFormedZ();
    virtual float GetMatElement(int row, int col) const; // 0 outside 0..3
    virtual int MeshCullRadius(float radius);
    virtual float EntityScaleX(int glob) const;
    virtual float EntityScaleY(int glob) const;
    virtual float EntityScaleZ(int glob) const;
    // World centre (user space) and radius of the sphere used to cull the entity.
    virtual int BoundingSphereNew(float& x, float& y, float& z, float& radius);
    // count plus the number of all descendants of ent.
    static int CountAllChildren(const TEntity& ent, int count);
    // The descendant numbered n, numbering depth first after counter (advanced as
    // it goes); ent none means this entity.
    virtual std::shared_ptr<TEntity> GetChildFromAll(int n, int& counter,
                                                     const std::shared_ptr<TEntity>& ent) const;
    // Applies the local transform to mat: on the identity with 1, on its current
    // content (the parent's world matrix, set by the caller) with 0.
    virtual int UpdateMat(int load_identity);
    virtual int AddParent(const std::shared_ptr<TEntity>& parent);
    static int UpdateChildren(const TEntity& ent); // rebuilds every descendant's mat
    virtual float EntityDistanceSquared0(const std::shared_ptr<TEntity>& other) const;
    virtual float EntityDistanceSquared(const std::shared_ptr<TEntity>& other) const;
    // Inserts this entity by order: positive orders first, highest first; then
    // order 0 in insertion order; then negative orders, highest first.
    template <class T> int EntityListAdd(std::list<std::shared_ptr<T>>& list);

    // The creating functions' shared part: sets the class name, attaches to parent,
    // joins entity_list and builds mat.
    void Register(const std::string& class_name, const std::shared_ptr<TEntity>& parent);
    // Rebuilds mat from the local fields and the parent, then every descendant's.
    void Refresh();

  protected:
    // The start of every class's CopyEntity: copies the children into copy,
    // attaches copy to parent, registers it and copies the local transform, name,
    // class and order.
    void StartCopy(const std::shared_ptr<TEntity>& copy,
                   const std::shared_ptr<TEntity>& parent) const;
    // StartCopy, then the appearance, collision and pick fields every entity
    // but a bone carries over; the copy is shown and its matrix rebuilt.
    void CopyEntityBase(const std::shared_ptr<TEntity>& copy,
                        const std::shared_ptr<TEntity>& parent) const;

  private:
    bool IsSelfOrAncestorOf(const TEntity& ent) const;
};

template <class T> int TEntity::EntityListAdd(std::list<std::shared_ptr<T>>& list) {
    static_assert(std::is_base_of_v<TEntity, T>);
    auto self = std::static_pointer_cast<T>(shared_from_this());
    typename std::list<std::shared_ptr<T>>::iterator pos;
    if (order > 0) {
        pos = std::find_if(list.begin(), list.end(),
                           [this](const std::shared_ptr<T>& e) { return e->order <= order; });
    } else {
        auto after = std::find_if(list.rbegin(), list.rend(), [this](const std::shared_ptr<T>& e) {
            return e->order >= order;
        });
        pos = after.base();
    }
    auto it = list.insert(pos, self);
    if constexpr (std::is_same_v<T, TEntity>) {
        if (&list == &entity_list) link = it;
    }
    return 0;
}
