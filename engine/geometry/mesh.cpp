/*
 * Builds, copies, queries and merges meshes and keeps their bounding box. CopyEntity makes an
 * instance that shares the surface list, collision tree and shape counter with its source, but
 * gets its own deformed-position surfaces and a bones list pointed at the copied tree. CopyMesh,
 * AddMesh and the collapse methods append geometry into another mesh, matching surfaces by brush,
 * while TakeSurfaces hands whole surfaces over. Shape edits call MarkShapeChanged, which bumps the
 * shared counter so that GetBounds, called by the size queries, recomputes the box for every
 * instance sharing that geometry.
 */
#include "geometry/mesh.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "collision/col_tree.h"
#include "geometry/surface.h"

namespace {

// Appends every vertex and triangle of source to dest, the triangles' corners
// shifted past the vertices dest had before. Counts are taken first, so a surface
// can be appended to itself.
void AppendSurface(const TSurface& source, TSurface& dest) {
    // Triangle corners are shifted by this count, not by the ids AddVertex returns: with dest
    // holding 10 vertices, source corner 2 becomes 12.
    const int offset = dest.no_verts;
    const int verts = source.no_verts;
    const int triangles = source.no_tris;
    for (int v = 0; v < verts; ++v) {
        const int id = dest.AddVertex(source.VertexX(v), source.VertexY(v), source.VertexZ(v));
        dest.VertexColor(id, source.VertexRed(v), source.VertexGreen(v), source.VertexBlue(v),
                         source.VertexAlpha(v));
        dest.VertexNormal(id, source.VertexNX(v), source.VertexNY(v), source.VertexNZ(v));
        // Only texture coordinate sets 0 and 1 are carried over.
        dest.VertexTexCoords(id, source.VertexU(v, 0), source.VertexV(v, 0), 0, 0);
        dest.VertexTexCoords(id, source.VertexU(v, 1), source.VertexV(v, 1), 0, 1);
    }
    for (int t = 0; t < triangles; ++t)
        dest.AddTriangle(source.TriangleVertex(t, 0) + offset, source.TriangleVertex(t, 1) + offset,
                         source.TriangleVertex(t, 2) + offset);
}

using CopyPairs = std::unordered_map<const TEntity*, std::shared_ptr<TEntity>>;

// Pairs every entity below source with its copy below copy: copying takes the
// children in order, so the two trees walk alike.
void PairCopies(const TEntity& source, const TEntity& copy, CopyPairs& pairs) {
    // Where the child counts differ, nothing below that point is paired, so the bones there stay
    // shared by CopyEntity.
    if (source.child_list.size() != copy.child_list.size()) return;
    auto c = copy.child_list.begin();
    for (const auto& child : source.child_list) {
        // Keyed by the source child's raw pointer, which is how CopyEntity looks up bones.
        pairs[child.get()] = *c;
        PairCopies(*child, **c, pairs);
        ++c;
    }
}

} // namespace

// Each new mesh starts with its own collision tree; CopyEntity swaps in the source's.
TMesh::TMesh() : col_tree(std::make_shared<TColTree>()) {}

void TMesh::MarkShapeChanged() {
    reset_bounds = 1;
    // The counter is shared by every CopyEntity instance, so this dates their cached boxes too,
    // not just this one's.
    ++*shape_version;
    // The tree is shared as well, so one reset rebuilds it for all instances.
    col_tree->reset_col_tree = 1;
}

// ---- Creation, copying and freeing ----

std::shared_ptr<TMesh> TMesh::CreateMesh(const std::shared_ptr<TEntity>& parent) {
    auto mesh = std::make_shared<TMesh>();
    // Registers the mesh under the class name "Mesh", below parent when one is given.
    mesh->Register("Mesh", parent);
    return mesh;
}

std::shared_ptr<TEntity> TMesh::CopyEntity(const std::shared_ptr<TEntity>& parent) {
    auto copy = std::make_shared<TMesh>();
    CopyEntityBase(copy, parent);

    copy->auto_fade = auto_fade;
    copy->fade_near = fade_near, copy->fade_far = fade_far;
    copy->anim = anim, copy->anim_render = anim_render, copy->anim_mode = anim_mode;
    copy->anim_time = anim_time, copy->anim_speed = anim_speed;
    copy->anim_seq = anim_seq, copy->anim_trans = anim_trans, copy->anim_dir = anim_dir;
    copy->anim_seqs_first = anim_seqs_first, copy->anim_seqs_last = anim_seqs_last;
    copy->no_seqs = no_seqs, copy->anim_update = anim_update;
    // The entity brush is copied by value; its textures stay shared.
    copy->brush = brush;
    copy->min_x = min_x, copy->min_y = min_y, copy->min_z = min_z;
    copy->max_x = max_x, copy->max_y = max_y, copy->max_z = max_z;
    copy->no_surfs = no_surfs;
    copy->reset_bounds = reset_bounds;
    // Copied so that the copy's box counts as current exactly when the source's does.
    copy->bounds_version = bounds_version;

    // These three are pointer copies: the copy draws, collides with and edits the same geometry as
    // the source.
    copy->surf_list = surf_list;
    copy->col_tree = col_tree;
    copy->shape_version = shape_version;

    // Each instance deforms its own positions; the bone weights are read-only.
    for (const auto& anim_surf : anim_surf_list) {
        auto own = std::make_shared<TSurface>();
        own->no_verts = anim_surf->no_verts;
        own->vert_coords = anim_surf->vert_coords;
        own->vert_bone1_no = anim_surf->vert_bone1_no,
        own->vert_bone2_no = anim_surf->vert_bone2_no;
        own->vert_bone3_no = anim_surf->vert_bone3_no,
        own->vert_bone4_no = anim_surf->vert_bone4_no;
        own->vert_weight1 = anim_surf->vert_weight1, own->vert_weight2 = anim_surf->vert_weight2;
        own->vert_weight3 = anim_surf->vert_weight3, own->vert_weight4 = anim_surf->vert_weight4;
        // Carried over so that the renderer's CoversSurface accepts this copy only when its
        // storage kind matches the surface's.
        own->vbo_enabled = anim_surf->vbo_enabled;
        own->vert_array_size = anim_surf->vert_array_size;
        own->tri_array_size = anim_surf->tri_array_size;
        own->vmin = anim_surf->vmin, own->vmax = anim_surf->vmax;
        // Position k here must match surface k, which Update relies on when drawing deformed
        // positions.
        copy->anim_surf_list.push_back(own);
    }

    // Each bone's copy takes the bone's place, so that the numbers in the weights
    // keep naming the same bones; a bone outside the copied tree is shared.
    if (!bones.empty()) {
        CopyPairs pairs;
        // Must come after CopyEntityBase, since it walks copy's children.
        PairCopies(*this, *copy, pairs);
        copy->bones.reserve(bones.size());
        for (const auto& bone : bones) {
            // A null bone is not looked up and stays null in the copy's list.
            const auto it = bone ? pairs.find(bone.get()) : pairs.end();
            copy->bones.push_back(it != pairs.end() ? it->second : bone);
        }
    }
    return copy;
}

int TMesh::FreeEntity() {
    // Only the per-instance lists are cleared; the shared surface list and collision tree are left
    // for the other instances.
    TEntity::FreeEntity();
    anim_surf_list.clear();
    bones.clear();
    return 0;
}

// count must equal bones.size() on entry, because each hit resizes bones to count: with count 0
// and two bones already listed, the first bone found shrinks the list to one entry and overwrites
// it.
void TMesh::CopyBonesList(const std::shared_ptr<TEntity>& ent,
                          std::vector<std::shared_ptr<TEntity>>& bones, int& count) {
    for (const auto& child : ent->child_list) {
        if (child->class_name == "Bone") {
            ++count;
            bones.resize(count);
            bones.back() = child;
        }
        // Recursing after the check gives depth-first order with parents first; children of
        // non-bone entities are searched too.
        CopyBonesList(child, bones, count);
    }
}

std::shared_ptr<TMesh> TMesh::CopyMesh(const std::shared_ptr<TEntity>& parent) {
    auto mesh = CreateMesh(parent);
    // The new mesh has no surfaces, so AddMesh's snapshot of candidates is empty and each surface
    // here gets its own copy with the same brush.
    AddMesh(mesh);
    return mesh;
}

// ---- Surfaces ----

std::shared_ptr<TSurface> TMesh::CreateSurface(const std::shared_ptr<TBrush>& brush) {
    auto surf = std::make_shared<TSurface>();
    // Without a brush the surface keeps its default brush.
    if (brush) surf->brush = *brush;
    // Appended to the shared list, so every CopyEntity instance gains it; no_surfs rises only on
    // this one.
    surf_list->push_back(surf);
    ++no_surfs;
    MarkShapeChanged();
    return surf;
}

// Counted from the list rather than no_surfs: copies made by CopyEntity share the
// list, and a surface made through one of them belongs to all.
int TMesh::CountSurfaces() const { return static_cast<int>(surf_list->size()); }

std::shared_ptr<TSurface> TMesh::GetSurface(int index) const {
    // 1-based: index 1 is the first surface, and 0 or CountSurfaces() + 1 give null.
    if (index < 1 || index > CountSurfaces()) return nullptr;
    return (*surf_list)[index - 1];
}

std::shared_ptr<TSurface> TMesh::FindSurface(const TBrush& brush) const {
    for (const auto& surf : *surf_list)
        if (TBrush::CompareBrushes(brush, surf->brush) == 1) return surf;
    return nullptr;
}

int TMesh::CountVertices() const {
    int total = 0;
    for (const auto& surf : *surf_list)
        total += surf->CountVertices();
    return total;
}

int TMesh::CountTriangles() const {
    int total = 0;
    for (const auto& surf : *surf_list)
        total += surf->CountTriangles();
    return total;
}

// ---- Merging and loading ----

void TMesh::AddMesh(const std::shared_ptr<TMesh>& target) {
    if (!target) return;
    // Only the surfaces target has now take part in merging; the snapshot also keeps
    // the walk finite when a mesh is added to itself.
    const SurfaceList candidates = *target->surf_list;
    const SurfaceList sources = *surf_list;
    for (const auto& source : sources) {
        std::shared_ptr<TSurface> dest;
        for (const auto& surf : candidates) {
            if (TBrush::CompareBrushes(source->brush, surf->brush) == 1) {
                dest = surf;
                break;
            }
        }
        if (!dest) {
            // CreateSurface already marks target's shape as changed; the brush is set afterwards
            // by value.
            dest = target->CreateSurface();
            dest->brush = source->brush;
        }
        AppendSurface(*source, *dest);
        // Every buffer of the destination is rebuilt, since it gained vertices and triangles.
        dest->reset_vbo = TSurface::RESET_ALL;
    }
    target->MarkShapeChanged();
}

void TMesh::TakeSurfaces(TMesh& source) {
    // Bakes the source's matrix into its vertices before they change owner.
    source.TransformMesh(source.mat);
    for (auto& surf : *source.surf_list) {
        surf->reset_vbo = TSurface::RESET_ALL;
        surf_list->push_back(std::move(surf));
        ++no_surfs;
    }
    // The moved-from entries are null, so the list is emptied rather than left holding them.
    source.surf_list->clear();
    source.no_surfs = 0;
    MarkShapeChanged();
}

std::shared_ptr<TMesh> TMesh::CollapseAnimMesh(std::shared_ptr<TMesh> target) {
    if (!target) target = std::make_shared<TMesh>();
    // This mesh's own vertices stay moved afterwards, and so do those of every instance sharing
    // the list.
    TransformMesh(mat);
    AddMesh(target);
    return CollapseChildren(shared_from_this(), target);
}

std::shared_ptr<TMesh> TMesh::CollapseChildren(const std::shared_ptr<TEntity>& ent,
                                               const std::shared_ptr<TMesh>& target) {
    for (const auto& child : ent->child_list) {
        // Non-mesh children add nothing but are still walked, so meshes below them are collected.
        if (auto mesh = std::dynamic_pointer_cast<TMesh>(child)) {
            mesh->TransformMesh(mesh->mat);
            mesh->AddMesh(target);
        }
        CollapseChildren(child, target);
    }
    return target;
}

// ---- Bounds ----

void TMesh::GetBounds() {
    // The box is kept only when reset_bounds is not 1 and no shape edit has happened since it was
    // computed.
    if (reset_bounds != 1 && bounds_version == *shape_version) return;
    reset_bounds = 0;
    bounds_version = *shape_version;
    // A mesh without vertices keeps these values, so MeshWidth reads -2000000000.
    min_x = min_y = min_z = 1000000000.0f;
    max_x = max_y = max_z = -1000000000.0f;
    for (const auto& surf : *surf_list) {
        for (int v = 0; v < surf->no_verts; ++v) {
            const float x = surf->VertexX(v), y = surf->VertexY(v), z = surf->VertexZ(v);
            min_x = std::min(min_x, x), max_x = std::max(max_x, x);
            min_y = std::min(min_y, y), max_y = std::max(max_y, y);
            min_z = std::min(min_z, z), max_z = std::max(max_z, z);
        }
    }
    if (cull_radius < 0.0f) return; // set by hand
    // r is half the largest extent and the radius is r times the square root of 3: a 2 x 4 x 6 box
    // gives r 3 and a radius of about 5.196.
    const float r = std::max({max_x - min_x, max_y - min_y, max_z - min_z}) / 2.0f;
    cull_radius = std::sqrt(3.0f * r * r);
}

int TMesh::BoundingSphereNew(float& x, float& y, float& z, float& radius) {
    // Uses the box as last computed; the world point is read back from TEntity's static tformed_
    // fields.
    TEntity::TFormPoint(min_x + (max_x - min_x) / 2, min_y + (max_y - min_y) / 2,
                        min_z + (max_z - min_z) / 2, shared_from_this(), nullptr);
    x = TEntity::tformed_x;
    y = TEntity::tformed_y;
    z = TEntity::tformed_z;
    const float r = std::fabs(cull_radius);
    const float rx = r * EntityScaleX(1), ry = r * EntityScaleY(1), rz = r * EntityScaleZ(1);
    // The largest by the signed products, then its size.
    if (rx >= ry && rx >= rz) {
        radius = std::fabs(rx);
    } else if (ry >= rx && ry >= rz) {
        radius = std::fabs(ry);
    } else {
        radius = std::fabs(rz);
    }
    return 0;
}

float TMesh::MeshWidth() {
    // Makes sure the box is current before it is read; the same holds for height and depth.
    GetBounds();
    return max_x - min_x;
}

float TMesh::MeshHeight() {
    GetBounds();
    return max_y - min_y;
}

float TMesh::MeshDepth() {
    GetBounds();
    return max_z - min_z;
}
