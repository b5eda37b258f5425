/*
 * Implements TEntity's shared behaviour: the parent tree, membership of the global entity_list,
 * copying, freeing, the transform commands and the world-value queries. Every setter writes the
 * local fields in internal space (z and pitch negated) and then calls Refresh, which rebuilds mat
 * from the parent's mat and passes the change down through UpdateChildren. World getters then read
 * position from mat's last row and angles from its rotation rows, while world scale is multiplied
 * up the parent chain. TFormPoint, TFormVector and TFormNormal share file-level scratch matrices
 * and leave their result in the static tformed_x, tformed_y and tformed_z, so each call overwrites
 * the last result.
 */
#include "core/entity.h"

#include <cmath>

#include "core/degrees.h"

TEntity::EntityList TEntity::entity_list;
float TEntity::tformed_x = 0.0f;
float TEntity::tformed_y = 0.0f;
float TEntity::tformed_z = 0.0f;
// The hooks start empty; until the collision and pick code set them, copying and freeing skip
// those lists.
TEntity::ListHooks TEntity::collision_hooks;
TEntity::ListHooks TEntity::pick_hooks;

namespace {

// Scratch matrices of TFormPoint and TFormVector, kept between calls.
TMatrix tform_point_mat;
TMatrix tform_vector_mat;

void RemoveFrom(TEntity::EntityList& list, const TEntity& ent) {
    // Compares addresses, so it finds the entity whichever shared_ptr refers to it, and removes
    // every entry that does.
    std::erase_if(list, [&ent](const std::shared_ptr<TEntity>& e) { return e.get() == &ent; });
}

// Applies mat's full transform to the user-space point (x, y, z) in place.
void TransformPoint(TMatrix& mat, float& x, float& y, float& z) {
    // The result is read back from the translation row after Translate has moved it by the point;
    // z is negated on the way in and out to pass between user and internal space.
    mat.Translate(x, y, -z);
    x = mat.grid[3][0];
    y = mat.grid[3][1];
    z = -mat.grid[3][2];
}

// Loads the inverse of ent's world transform into mat, built from the local fields
// of ent and each of its ancestors; translations are left out when with_position
// is false (for directions).
void LoadWorldInverse(TMatrix& mat, const TEntity& ent, bool with_position) {
    // Any earlier content of mat, such as the src step of TFormPoint, is discarded; the point
    // itself has already been moved by then.
    mat.LoadIdentity();
    for (const TEntity* e = &ent; e; e = e->parent.lock().get()) {
        // Each level undoes its own scale, then its rotation, then its position, before the walk
        // moves on to its parent.
        mat.Scale(1.0f / e->sx, 1.0f / e->sy, 1.0f / e->sz);
        mat.RotateRoll(-e->rz);
        mat.RotatePitch(-e->rx);
        mat.RotateYaw(-e->ry);
        if (with_position) mat.Translate(-e->px, -e->py, -e->pz);
    }
}

float WorldScale(const TEntity& ent, float TEntity::*scale) {
    // Example: sx 2 on the entity under a parent with sx 3 gives 6; an expired parent ends the
    // walk as a root would.
    float product = 1.0f;
    for (const TEntity* e = &ent; e; e = e->parent.lock().get())
        product *= e->*scale;
    return product;
}

} // namespace

// ---- Creation, copying and freeing ----

void TEntity::Register(const std::string& class_name, const std::shared_ptr<TEntity>& parent) {
    // Order matters: AddParent and EntityListAdd both call shared_from_this, so the entity must
    // already be owned by a shared_ptr, and Refresh comes last because AddParent only copies the
    // parent's mat.
    this->class_name = class_name;
    AddParent(parent);
    EntityListAdd(entity_list);
    Refresh();
}

void TEntity::StartCopy(const std::shared_ptr<TEntity>& copy,
                        const std::shared_ptr<TEntity>& parent) const {
    // Children are copied first with copy as their parent, so they take copy's mat before its
    // transform is set; the Refresh in CopyEntityBase later rebuilds them through UpdateChildren.
    // The child copies also enter entity_list before copy does.
    for (const auto& child : child_list)
        child->CopyEntity(copy);
    copy->AddParent(parent);
    copy->EntityListAdd(entity_list); // the copy's order is still 0 here

    copy->px = px, copy->py = py, copy->pz = pz;
    copy->sx = sx, copy->sy = sy, copy->sz = sz;
    copy->rx = rx, copy->ry = ry, copy->rz = rz;
    copy->qw = qw, copy->qx = qx, copy->qy = qy, copy->qz = qz;
    copy->name = name;
    copy->class_name = class_name;
    // Setting order only after insertion leaves copy among the order-0 entries of entity_list,
    // whatever this entity's order is.
    copy->order = order;
}

void TEntity::CopyEntityBase(const std::shared_ptr<TEntity>& copy,
                             const std::shared_ptr<TEntity>& parent) const {
    StartCopy(copy, parent);
    copy->cull_radius = cull_radius;
    copy->radius_x = radius_x, copy->radius_y = radius_y;
    copy->box_x = box_x, copy->box_y = box_y, copy->box_z = box_z;
    copy->box_w = box_w, copy->box_h = box_h, copy->box_d = box_d;
    copy->collision_type = collision_type;
    copy->pick_mode = pick_mode;
    copy->obscurer = obscurer;
    copy->hide = 0; // a copy is always shown

    // Each hook runs only when the copied type or mode is nonzero and the owner installed it, so a
    // copy of a colliding or pickable entity joins the same lists.
    if (collision_type != 0 && collision_hooks.join) collision_hooks.join(copy);
    if (pick_mode != 0 && pick_hooks.join) pick_hooks.join(copy);
    copy->Refresh();
}

int TEntity::FreeEntity() {
    // The lists below may hold the last references to this entity.
    const auto self = weak_from_this().lock();
    // With link the erase costs O(1); without it entity_list is searched by address.
    if (link) {
        entity_list.erase(*link);
        link.reset();
    } else {
        RemoveFrom(entity_list, *this);
    }
    if (collision_type != 0 && collision_hooks.leave) collision_hooks.leave(*this);
    if (pick_mode != 0 && pick_hooks.leave) pick_hooks.leave(*this);
    if (auto p = parent.lock()) RemoveFrom(p->child_list, *this);
    parent.reset();
    brush = TBrush();

    // The children leave with their parent: each is freed as one without a parent,
    // so none needs to search this list for itself.
    const EntityList children = std::move(child_list);
    // A moved-from list is valid but unspecified, so clear makes it surely empty.
    child_list.clear();
    // children holds a reference to each child, so none is destroyed mid-loop when it leaves
    // entity_list.
    for (const auto& child : children) {
        child->parent.reset();
        child->FreeEntity();
    }
    return 0;
}

// ---- The tree and the world matrix ----

int TEntity::AddParent(const std::shared_ptr<TEntity>& parent) {
    // A null parent still clears any old link here; AddParent does not leave the old parent's
    // child_list, so callers remove the entity from there first.
    this->parent = parent;
    if (!parent) return 0;
    // Only the parent's matrix is copied; the caller applies the local transform afterwards with
    // UpdateMat(0) or Refresh.
    mat = parent->mat;
    parent->child_list.push_back(shared_from_this());
    return 0;
}

int TEntity::UpdateMat(int load_identity) {
    // Any value but 1 builds on mat's current content.
    if (load_identity == 1) mat.LoadIdentity();
    mat.Translate(px, py, pz);
    mat.Rotate(rx, ry, rz);
    mat.Scale(sx, sy, sz);
    return 0;
}

int TEntity::UpdateChildren(const TEntity& ent) {
    // Depth first: each child starts from its parent's freshly rebuilt mat, so a parent is always
    // updated before its subtree.
    for (const auto& child : ent.child_list) {
        child->mat = ent.mat;
        child->UpdateMat(0);
        UpdateChildren(*child);
    }
    return 0;
}

void TEntity::Refresh() {
    // An expired or absent parent is treated as a root, and mat is built from the identity.
    if (auto p = parent.lock()) {
        mat = p->mat;
        UpdateMat(0);
    } else {
        UpdateMat(1);
    }
    if (!child_list.empty()) UpdateChildren(*this);
}

bool TEntity::IsSelfOrAncestorOf(const TEntity& ent) const {
    // Walks up from ent, so the cost is ent's depth.
    for (const TEntity* e = &ent; e; e = e->parent.lock().get()) {
        if (e == this) return true;
    }
    return false;
}

int TEntity::EntityParent(const std::shared_ptr<TEntity>& parent, int glob) {
    // A parent loop would make every matrix rebuild recurse without end.
    if (parent && IsSelfOrAncestorOf(*parent)) return 0;

    // These are read before detaching because the world scale getters walk the parent chain, which
    // is reset below.
    const float x = EntityX(1), y = EntityY(1), z = EntityZ(1);
    const float pitch = EntityPitch(1), yaw = EntityYaw(1), roll = EntityRoll(1);
    const float scale_x = EntityScaleX(1), scale_y = EntityScaleY(1), scale_z = EntityScaleZ(1);

    if (auto old = this->parent.lock()) RemoveFrom(old->child_list, *this);
    this->parent.reset();

    // The world values become the local fields in internal space, with z and pitch negated.
    px = x, py = y, pz = -z;
    rx = -pitch, ry = yaw, rz = roll;
    sx = scale_x, sy = scale_y, sz = scale_z;

    if (!parent) {
        // With no parent, local and world space coincide.
        UpdateMat(1);
    } else if (glob == 1) {
        // Keep the place in the world: turn the world values into local ones.
        AddParent(parent);
        // Each setter calls Refresh, which already updates the children, so this branch returns
        // before UpdateChildren.
        PositionEntity(x, y, z, 1);
        RotateEntity(pitch, yaw, roll, 1);
        ScaleEntity(scale_x, scale_y, scale_z, 1);
        return 0;
    } else {
        // The world values become local ones under parent, which carries the entity.
        AddParent(parent);
        UpdateMat(0);
    }
    UpdateChildren(*this);
    return 0;
}

std::shared_ptr<TEntity> TEntity::GetParent() const { return parent.lock(); }

// ---- Transform setters ----

int TEntity::PositionEntity(float x, float y, float z, int glob) {
    px = x, py = y, pz = -z;
    auto p = parent.lock();
    // Example: a parent at world x 10 with scale 2 and no rotation, PositionEntity(14, 0, 0, 1)
    // gives px = (14 - 10) / 2 = 2, which the parent's transform puts back at 10 + 2 x 2 = 14.
    if (glob == 1 && p) {
        px -= p->EntityX(1);
        py -= p->EntityY(1);
        // pz holds -z, so adding the parent's user z subtracts its internal z.
        pz += p->EntityZ(1);
        TMatrix local;
        local.LoadIdentity();
        local.Scale(1.0f / p->EntityScaleX(1), 1.0f / p->EntityScaleY(1),
                    1.0f / p->EntityScaleZ(1));
        local.RotateRoll(-p->EntityRoll(1));
        // As in LoadWorldInverse, the inverse pitch turn takes +pitch because rx stores -pitch.
        local.RotatePitch(p->EntityPitch(1));
        local.RotateYaw(-p->EntityYaw(1));
        local.Translate(px, py, pz);
        px = local.grid[3][0], py = local.grid[3][1], pz = local.grid[3][2];
    }
    Refresh();
    return 0;
}

int TEntity::MoveEntity(float x, float y, float z) {
    TMatrix move;
    // The rotation uses the entity's own local angles, so the offset lands in the parent's frame,
    // where px, py and pz live. With all angles 0, MoveEntity(0, 0, 5) lowers pz by 5, moving the
    // entity 5 along user +z.
    move.LoadIdentity();
    move.RotateYaw(ry);
    move.RotatePitch(rx);
    move.RotateRoll(rz);
    move.Translate(x, y, -z);
    px += move.grid[3][0];
    py += move.grid[3][1];
    pz += move.grid[3][2];
    Refresh();
    return 0;
}

int TEntity::TranslateEntity(float x, float y, float z, int glob) {
    // Without glob 1 or without a parent, the offset is added to the local position as given.
    float dx = x, dy = y, dz = -z;
    auto p = parent.lock();
    if (glob == 1 && p) {
        // Turn the world offset into the parent's frame; its scale is not undone.
        TMatrix turn;
        turn.LoadIdentity();
        turn.RotateRoll(-p->EntityRoll(1));
        turn.RotatePitch(p->EntityPitch(1));
        turn.RotateYaw(-p->EntityYaw(1));
        turn.Translate(dx, dy, dz);
        dx = turn.grid[3][0], dy = turn.grid[3][1], dz = turn.grid[3][2];
    }
    px += dx, py += dy, pz += dz;
    Refresh();
    return 0;
}

int TEntity::ScaleEntity(float x, float y, float z, int glob) {
    // glob 1 divides by every ancestor's local scale, the inverse of WorldScale: under scales 2
    // and 3, ScaleEntity(12, 12, 12, 1) stores sx 2, and EntityScaleX(1) gives 2 x 2 x 3 = 12.
    sx = x, sy = y, sz = z;
    if (glob == 1) {
        for (auto e = parent.lock(); e; e = e->parent.lock()) {
            sx /= e->sx, sy /= e->sy, sz /= e->sz;
        }
    }
    Refresh();
    return 0;
}

int TEntity::RotateEntity(float pitch, float yaw, float roll, int glob) {
    // Example: under a parent with world yaw 30 and no other turn, RotateEntity(0, 50, 0, 1)
    // stores ry 20; rx gains the parent's pitch because it holds -pitch.
    rx = -pitch, ry = yaw, rz = roll;
    auto p = parent.lock();
    if (glob == 1 && p) {
        // Angle differences: exact only for turns about one axis.
        rx += p->EntityPitch(1);
        ry -= p->EntityYaw(1);
        rz -= p->EntityRoll(1);
    }
    Refresh();
    return 0;
}

int TEntity::TurnEntity(float pitch, float yaw, float roll, int) {
    // The turn adds to the local angles in the parent's frame with no conversion; pitch is negated
    // like the stored rx.
    rx += -pitch, ry += yaw, rz += roll;
    Refresh();
    return 0;
}

int TEntity::PointEntity(const std::shared_ptr<TEntity>& target, float roll) {
    // The difference runs from target to this entity, with signs such that a target 10 along +z
    // gives yaw 0, one 10 along +x gives yaw -90 and one straight above gives pitch -90;
    // RotateEntity with glob 1 then applies them.
    const float dx = EntityX(1) - target->EntityX(1);
    const float dy = EntityY(1) - target->EntityY(1);
    const float dz = EntityZ(1) - target->EntityZ(1);
    const auto pitch = static_cast<float>(ATan2Deg(dy, std::sqrt(dx * dx + dz * dz)));
    const auto yaw = static_cast<float>(ATan2Deg(dx, -dz));
    return RotateEntity(pitch, yaw, roll, 1);
}

// ---- Visibility, names and culling ----

int TEntity::ShowEntity() {
    hide = 0;
    return 0;
}

int TEntity::HideEntity() {
    hide = 1;
    return 0;
}

int TEntity::Hidden() const {
    for (const TEntity* e = this; e; e = e->parent.lock().get()) {
        // Only a hide of exactly 1 counts.
        if (e->hide == 1) return 1;
    }
    return 0;
}

int TEntity::NameEntity(const std::string& name) {
    this->name = name;
    return 0;
}

std::string TEntity::EntityClass() const { return class_name; }

std::string TEntity::EntityName() const { return name; }

// The negative value tells the bounds refresh to leave the radius alone.
int TEntity::MeshCullRadius(float radius) {
    cull_radius = -radius;
    return 0;
}

int TEntity::BoundingSphereNew(float& x, float& y, float& z, float& radius) {
    x = EntityX(1);
    y = EntityY(1);
    z = EntityZ(1);
    // fabs drops the sign mark that MeshCullRadius sets.
    radius = std::fabs(cull_radius);
    return 0;
}

// ---- Getters ----

float TEntity::EntityX(int glob) const { return glob != 0 ? mat.grid[3][0] : px; }

// As in EntityX, any nonzero glob reads from mat, while the scale getters need glob exactly 1.
float TEntity::EntityY(int glob) const { return glob != 0 ? mat.grid[3][1] : py; }

// Both branches negate, turning internal z into user z.
float TEntity::EntityZ(int glob) const { return glob != 0 ? -mat.grid[3][2] : -pz; }

float TEntity::EntityPitch(int glob) const {
    if (glob == 0) return -rx;
    const auto& g = mat.grid;
    // Rounding noise is snapped only on the result here, whereas yaw and roll snap their inputs.
    const double pitch = ATan2Deg(g[2][1], std::sqrt(g[2][0] * g[2][0] + g[2][2] * g[2][2]));
    return static_cast<float>(SnapToZero(pitch));
}

float TEntity::EntityYaw(int glob) const {
    if (glob == 0) return ry;
    // Snapping the inputs keeps the quadrant stable: grid[2][0] = -0.00005 with grid[2][2] = -1
    // gives about -180, while the snapped 0 gives 180.
    return static_cast<float>(ATan2Deg(SnapToZero(mat.grid[2][0]), SnapToZero(mat.grid[2][2])));
}

float TEntity::EntityRoll(int glob) const {
    if (glob == 0) return rz;
    return static_cast<float>(ATan2Deg(SnapToZero(mat.grid[0][1]), SnapToZero(mat.grid[1][1])));
}

// World scales multiply the local ones up the tree; rotations are ignored.
float TEntity::EntityScaleX(int glob) const {
    return glob == 1 ? WorldScale(*this, &TEntity::sx) : sx;
}

float TEntity::EntityScaleY(int glob) const {
    return glob == 1 ? WorldScale(*this, &TEntity::sy) : sy;
}

float TEntity::EntityScaleZ(int glob) const {
    return glob == 1 ? WorldScale(*this, &TEntity::sz) : sz;
}

float TEntity::GetMatElement(int row, int col) const {
    if (row < 0 || row > 3 || col < 0 || col > 3) return 0.0f;
    return mat.grid[row][col];
}

// ---- Distances and deltas ----

float TEntity::EntityDistanceSquared(const std::shared_ptr<TEntity>& other) const {
    // Internal coordinates straight from mat; the negated z does not change a squared difference,
    // so this equals EntityDistanceSquared0.
    const float dx = other->mat.grid[3][0] - mat.grid[3][0];
    const float dy = other->mat.grid[3][1] - mat.grid[3][1];
    const float dz = other->mat.grid[3][2] - mat.grid[3][2];
    return dx * dx + dy * dy + dz * dz;
}

float TEntity::EntityDistanceSquared0(const std::shared_ptr<TEntity>& other) const {
    const float dx = other->EntityX(1) - EntityX(1);
    const float dy = other->EntityY(1) - EntityY(1);
    const float dz = other->EntityZ(1) - EntityZ(1);
    return dx * dx + dy * dy + dz * dz;
}

float TEntity::EntityDistance(const std::shared_ptr<TEntity>& other) const {
    return std::sqrt(EntityDistanceSquared(other));
}

float TEntity::DeltaYaw(const std::shared_ptr<TEntity>& other) const {
    const float dx = other->EntityX(1) - EntityX(1);
    const float dz = other->EntityZ(1) - EntityZ(1);
    // The difference runs from this entity to other, so the signs match PointEntity: other 10
    // along +x gives -90.
    return static_cast<float>(-ATan2Deg(dx, dz));
}

float TEntity::DeltaPitch(const std::shared_ptr<TEntity>& other) const {
    const float dx = other->EntityX(1) - EntityX(1);
    const float dy = other->EntityY(1) - EntityY(1);
    const float dz = other->EntityZ(1) - EntityZ(1);
    return static_cast<float>(-ATan2Deg(dy, std::sqrt(dx * dx + dz * dz)));
}

// ---- Transforming between spaces ----

int TEntity::TFormPoint(float x, float y, float z, const std::shared_ptr<TEntity>& src,
                        const std::shared_ptr<TEntity>& dest) {
    // A none src takes the point as already in world space; a none dest keeps the world result.
    if (src) {
        tform_point_mat = src->mat;
        TransformPoint(tform_point_mat, x, y, z);
    }
    if (dest) {
        LoadWorldInverse(tform_point_mat, *dest, true);
        TransformPoint(tform_point_mat, x, y, z);
    }
    tformed_x = x, tformed_y = y, tformed_z = z;
    return 0;
}

int TEntity::TFormVector(float x, float y, float z, const std::shared_ptr<TEntity>& src,
                         const std::shared_ptr<TEntity>& dest) {
    if (src) {
        // The rotation and scale of src alone: no translation.
        tform_vector_mat = src->mat;
        // Clearing the last row and column removes translation and any projective part, leaving
        // rotation and scale.
        for (int k = 0; k < 3; k++) {
            tform_vector_mat.grid[3][k] = 0.0f;
            tform_vector_mat.grid[k][3] = 0.0f;
        }
        tform_vector_mat.grid[3][3] = 1.0f;
        TransformPoint(tform_vector_mat, x, y, z);
    }
    if (dest) {
        LoadWorldInverse(tform_vector_mat, *dest, false);
        TransformPoint(tform_vector_mat, x, y, z);
    }
    tformed_x = x, tformed_y = y, tformed_z = z;
    return 0;
}

int TEntity::TFormNormal(float x, float y, float z, const std::shared_ptr<TEntity>& src,
                         const std::shared_ptr<TEntity>& dest) {
    TFormVector(x, y, z, src, dest);
    // The length is taken after the full vector transform, so scale in either space does not
    // change the unit result.
    const float length =
        std::sqrt(tformed_x * tformed_x + tformed_y * tformed_y + tformed_z * tformed_z);
    tformed_x /= length;
    tformed_y /= length;
    tformed_z /= length;
    return 0;
}

float TEntity::TFormedX() { return tformed_x; }

float TEntity::TFormedY() { return tformed_y; }

float TEntity::TFormedZ() { return tformed_z; }

// ---- Hierarchy queries ----

int TEntity::CountChildren() const { return static_cast<int>(child_list.size()); }

std::shared_ptr<TEntity> TEntity::GetChild(int n) const {
    if (n < 1 || n > CountChildren()) return nullptr;
    // std::next walks the list, so access is linear in n.
    return *std::next(child_list.begin(), n - 1);
}

// Depth first: a child that matches wins over its own subtree and later siblings.
std::shared_ptr<TEntity> TEntity::FindChild(const std::string& name) const {
    for (const auto& child : child_list) {
        // The entity's own name is never compared, only its descendants' names.
        if (child->name == name) return child;
        if (auto found = child->FindChild(name)) return found;
    }
    return nullptr;
}

int TEntity::CountAllChildren(const TEntity& ent, int count) {
    for (const auto& child : ent.child_list)
        count = CountAllChildren(*child, count + 1);
    return count;
}

std::shared_ptr<TEntity> TEntity::GetChildFromAll(int n, int& counter,
                                                  const std::shared_ptr<TEntity>& ent) const {
    // The numbering runs on in counter across the recursion: with that tree and counter 0, n 1 is
    // the first child, n 2 its child and n 3 the second child; when n is never reached the result
    // is none and counter ends at the number of descendants passed.
    const TEntity& root = ent ? *ent : *this;
    for (const auto& child : root.child_list) {
        counter++;
        if (counter == n) return child;
        if (auto found = GetChildFromAll(n, counter, child)) return found;
    }
    return nullptr;
}
