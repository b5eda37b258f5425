/*
 * Draws an on-screen inspector for the entity tree. Key presses step through the descendants of a
 * given entity and through a selected mesh's surfaces, and the page chosen by info writes text
 * about the selection. Two helper meshes, a translucent red sphere around the selection and a
 * world-space copy of the selected surface, are kept in statics and rebuilt whenever they are no
 * longer in the entity list. DebugEntity is meant to be called each frame: it updates cno and
 * surf_no, then the helpers and markers, then the page. DebugWorld separately counts the world's
 * entities.
 */
#include "core/debug.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "core/camera.h"
#include "core/entity.h"
#include "core/korva2d.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"
#include "geometry/texture.h"
#include "platform/input.h"

// Index of the selected descendant, clamped in DebugEntity to 0..the descendant count.
int TDebug::cno = 0;
int TDebug::surf_no = 0;
// The page being shown; it starts on page 1.
int TDebug::info = 1;
// While 0, both helper meshes are hidden.
int TDebug::show_ents = 1;
std::shared_ptr<TMesh> TDebug::bounding_sphere;
std::shared_ptr<TMesh> TDebug::debug_mesh;
std::shared_ptr<TSurface> TDebug::debug_surf;
std::shared_ptr<TMesh> TDebug::marker;

namespace {

std::string Number(float value) {
    std::ostringstream text;
    // The default stream format keeps six significant digits.
    text << (value == 0 ? 0.0f : value); // -0 reads as 0
    return text.str();
}

std::string Number(int value) { return std::to_string(value); }

void Write(int x, int y, const std::string& text) { TKorva2D::Text(x, y, text); }

// A debug mesh is made on first use, and again once the program has freed it
// (freeing the whole world frees it too).
bool Alive(const std::shared_ptr<TMesh>& mesh) {
    if (!mesh) return false;
    // A linear search of the whole entity list, run on each check.
    const auto& all = TEntity::entity_list;
    return std::find(all.begin(), all.end(), mesh) != all.end();
}

std::shared_ptr<TMesh> AsMesh(const std::shared_ptr<TEntity>& ent) {
    return std::dynamic_pointer_cast<TMesh>(ent);
}

int CountClass(const std::string& class_name) {
    // Matches class_name exactly; meshes are counted by type in DebugWorld instead.
    return static_cast<int>(
        std::count_if(TEntity::entity_list.begin(), TEntity::entity_list.end(),
                      [&](const auto& e) { return e->class_name == class_name; }));
}

// The descendant numbered n depth first, or none.
std::shared_ptr<TEntity> Descendant(const std::shared_ptr<TEntity>& ent, int n) {
    int counter = 0;
    // counter is the running count that GetChildFromAll advances while it walks the tree.
    return ent->GetChildFromAll(n, counter, nullptr);
}

// One column of the brush page: the values, then texture slots 0 to 3.
void WriteBrush(int x, const TBrush& brush) {
    const std::pair<const char*, std::string> lines[] = {
        {"Name: ", brush.name},           {"Red: ", Number(brush.red)},
        {"Green: ", Number(brush.green)}, {"Blue: ", Number(brush.blue)},
        {"Alpha: ", Number(brush.alpha)}, {"Blend: ", Number(brush.blend)},
        {"FX: ", Number(brush.fx)},
    };
    int y = 100;
    for (const auto& [label, value] : lines) {
        Write(x, y, label + value);
        y += 20;
    }
    for (int k = 0; k < 4; ++k) {
        const auto& tex = brush.tex[static_cast<std::size_t>(k)];
        if (!tex) continue;
        const std::string slot = "Tex" + std::to_string(k);
        Write(x, 240 + 60 * k, slot + " Name: " + tex->file);
        Write(x, 260 + 60 * k, slot + " Flags: " + Number(tex->flags));
        Write(x, 280 + 60 * k, slot + " Blend: " + Number(tex->blend));
    }
}

// Values too small to read are written as 0.
float Readable(float v) { return v > -0.0001f && v < 0.0001f ? 0.0f : v; }

// The six position lines of the position page, from y on.
void WritePlacement(const TEntity& ent, int glob, int y) {
    const std::pair<const char*, float> lines[] = {
        {"X: ", ent.EntityX(glob)},     {"Y: ", ent.EntityY(glob)},
        {"Z: ", ent.EntityZ(glob)},     {"Pitch: ", ent.EntityPitch(glob)},
        {"Yaw: ", ent.EntityYaw(glob)}, {"Roll: ", ent.EntityRoll(glob)},
    };
    for (const auto& [label, value] : lines) {
        Write(0, y, label + Number(Readable(value)));
        y += 20;
    }
}

} // namespace

int TDebug::DebugWorld() {
    int meshes = 0;
    for (const auto& e : TEntity::entity_list)
        if (AsMesh(e)) ++meshes;
    const std::pair<const char*, int> lines[] = {
        {"Entities: ", static_cast<int>(TEntity::entity_list.size())},
        {"Cameras: ", CountClass("Camera")},
        {"Lights: ", CountClass("Light")},
        {"Pivots: ", CountClass("Pivot")},
        {"Meshes: ", meshes},
        {"Sprites: ", CountClass("Sprite")},
        {"Bones: ", CountClass("Bone")},
    };
    int y = 120;
    for (const auto& [label, count] : lines) {
        Write(0, y, label + Number(count));
        y += 20;
    }
    return 0;
}

std::shared_ptr<TEntity> TDebug::DebugEntity(const std::shared_ptr<TEntity>& ent,
                                             const std::shared_ptr<TCamera>& cam) {
    if (!ent) return nullptr;
    // The selection is not repainted white here: that would lose its own colour.
    const int descendants = TEntity::CountAllChildren(*ent, 0);
    // Pressing next and previous in the same frame cancels out; the clamp stops the index from
    // leaving 0..descendants.
    cno += KeyHit(key_next_child) - KeyHit(key_prev_child);
    cno = std::clamp(cno, 0, descendants);
    auto selection = Descendant(ent, cno);
    // When no descendant has that number, the given entity itself is inspected.
    if (!selection) selection = ent;

    std::shared_ptr<TSurface> surf;
    if (auto mesh = AsMesh(selection)) {
        surf_no += KeyHit(key_next_surface) - KeyHit(key_prev_surface);
        // Surfaces are numbered from 1 here. A mesh with no surfaces yields min(1, 0) = 0.
        surf_no = std::min(std::max(surf_no, 1), mesh->CountSurfaces());
        surf = mesh->GetSurface(surf_no);
    } else {
        // Resetting to 0 means the max with 1 starts the next mesh at its first surface.
        surf_no = 0;
    }
    if (KeyHit(key_show)) show_ents = show_ents ? 0 : 1;

    UpdateBoundingSphere(selection);
    UpdateSurface(selection, surf);
    UpdateMarker(selection, cam);

    for (int page = 1; page <= 5; ++page)
        if (KeyHit(key_first_page + page - 1)) info = page;
    Write(0, 0,
          "Entity: " + Number(cno) + "/" + Number(descendants) + ". Name: " + selection->name +
              ". Class: " + selection->class_name);
    switch (info) {
    case 1:
        EntityInfo1(selection);
        break;
    case 2:
        EntityInfo2(selection, surf);
        break;
    case 3:
        EntityInfo3(selection, surf);
        break;
    default:
        EntityInfo4(selection, cam);
        break;
    }
    return selection;
}

int TDebug::UpdateBoundingSphere(const std::shared_ptr<TEntity>& ent) {
    if (!Alive(bounding_sphere)) {
        // Made with no parent, then scaled to each selection's radius in UpdateBoundingSphere.
        bounding_sphere = TMesh::CreateSphere(16);
        bounding_sphere->EntityAlpha(0.25f);
        bounding_sphere->EntityColor(255, 0, 0);
    }
    auto mesh = AsMesh(ent);
    if (show_ents == 0 || !mesh) {
        bounding_sphere->HideEntity();
        return 0;
    }
    bounding_sphere->ShowEntity();
    // The bounds are refreshed before the sphere is read, so it follows the mesh's current shape.
    mesh->GetBounds();
    float x, y, z, radius;
    mesh->BoundingSphereNew(x, y, z, radius);
    bounding_sphere->PositionEntity(x, y, z, 1);
    // Positioned in global space, but scaled in local space by the radius.
    bounding_sphere->ScaleEntity(radius, radius, radius, 0);
    return 0;
}

int TDebug::UpdateSurface(const std::shared_ptr<TEntity>& ent,
                          const std::shared_ptr<TSurface>& surf) {
    if (!Alive(debug_mesh)) {
        debug_mesh = TMesh::CreateMesh();
        debug_surf = debug_mesh->CreateSurface();
        debug_mesh->EntityColor(255, 0, 0);
        debug_mesh->EntityAlpha(0.5f);
        // Given draw order -99 in the same step that creates it, so later frames only clear and
        // refill debug_surf.
        debug_mesh->EntityOrder(-99);
    } else {
        // Clears the triangles of the previous frame before the current surface is copied in.
        debug_surf->ClearSurface(1, 1);
    }
    if (show_ents == 0 || !surf) {
        debug_mesh->HideEntity();
        return 0;
    }
    debug_mesh->ShowEntity();
    for (int t = 0; t < surf->CountTriangles(); ++t) {
        int corners[3];
        for (int c = 0; c < 3; ++c) {
            const int v = surf->TriangleVertex(t, c);
            // Transforms each corner from ent's space into world space. The result sits in shared
            // statics, so it is read at once, before the next call overwrites it.
            TEntity::TFormPoint(surf->VertexX(v), surf->VertexY(v), surf->VertexZ(v), ent, nullptr);
            // Each triangle adds three new vertices with uv 0, 0; no vertex is shared between
            // triangles.
            corners[c] = debug_surf->AddVertex(TEntity::tformed_x, TEntity::tformed_y,
                                               TEntity::tformed_z, 0, 0);
        }
        debug_surf->AddTriangle(corners[0], corners[1], corners[2]);
    }
    debug_mesh->PositionMesh(0, 0, 0);
    return 0;
}

// Entities other than meshes have no bounding box: only their position is marked.
int TDebug::UpdateMarker(const std::shared_ptr<TEntity>& ent, const std::shared_ptr<TCamera>& cam) {
    if (!cam || !ent) return 0;
    if (auto mesh = AsMesh(ent)) {
        float x, y, z, radius;
        mesh->BoundingSphereNew(x, y, z, radius);
        // CameraProject writes shared statics, so each marker is written straight after its own
        // projection.
        cam->CameraProject(x, y, z);
        Write(static_cast<int>(TCamera::projected_x), static_cast<int>(TCamera::projected_y), "X");
    }
    // "X" marks the bounding sphere's centre, and "O" marks the entity's global position.
    cam->CameraProject(ent->EntityX(1), ent->EntityY(1), ent->EntityZ(1));
    Write(static_cast<int>(TCamera::projected_x), static_cast<int>(TCamera::projected_y), "O");
    return 0;
}

int TDebug::EntityInfo1(const std::shared_ptr<TEntity>& ent) {
    if (!ent) return 0;
    Write(0, 40, "1. Entity Position Info");
    Write(0, 80, "Global:");
    WritePlacement(*ent, 1, 100);
    Write(0, 240, "Local:");
    WritePlacement(*ent, 0, 260);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            Write(100 * c, 400 + 20 * r, Number(Readable(ent->mat.grid[c][r])));
    return 0;
}

int TDebug::EntityInfo2(const std::shared_ptr<TEntity>& ent,
                        const std::shared_ptr<TSurface>& surf) {
    auto mesh = AsMesh(ent);
    if (!mesh) {
        Write(0, 80, "Entity is not a mesh!");
        return 0;
    }
    Write(0, 40, "2. Surface Info");
    if (!surf) {
        Write(0, 80, "No surface");
        return 0;
    }
    Write(0, 80, "Surface " + Number(surf_no) + "/" + Number(mesh->CountSurfaces()));
    Write(0, 100,
          "Vertices: " + Number(surf->CountVertices()) + "/" + Number(mesh->CountVertices()));
    Write(0, 120,
          "Triangles: " + Number(surf->CountTriangles()) + "/" + Number(mesh->CountTriangles()));
    Write(0, 160, "Alpha Enabled: " + Number(surf->alpha_enable));
    Write(0, 200, "Surf Vmin: " + Number(surf->vmin));
    Write(0, 220, "Surf Vmax: " + Number(surf->vmax));
    return 0;
}

// A surface always holds a brush of its own, so "No brush" is never written.
int TDebug::EntityInfo3(const std::shared_ptr<TEntity>& ent,
                        const std::shared_ptr<TSurface>& surf) {
    if (!ent) return 0;
    Write(0, 40, "3. Brush Info");
    if (!surf) {
        Write(0, 100, "No surface");
    } else {
        const auto mesh = AsMesh(ent);
        // DebugEntity passes a surface only for meshes, but a non-mesh still gives a count of 0
        // here.
        const int surfaces = mesh ? mesh->CountSurfaces() : 0;
        Write(0, 80, "Surface " + Number(surf_no) + "/" + Number(surfaces) + " Brush:");
        WriteBrush(0, surf->brush);
    }
    Write(200, 80, "Entity Brush:");
    // The surface's brush column is drawn at x 0, and the entity's own brush at x 200.
    WriteBrush(200, ent->brush);
    return 0;
}

int TDebug::EntityInfo4(const std::shared_ptr<TEntity>& ent, const std::shared_ptr<TCamera>& cam) {
    Write(0, 40, "3. Camera Info");
    if (!cam) {
        Write(0, 80, "Camera entity not specified!");
        return 0;
    }
    // EntityInView refreshes a mesh's bounds first; 0 means the entity lies outside the view of
    // the camera's last pass.
    if (ent) Write(0, 80, "EntityInView: " + Number(cam->EntityInView(ent)));
    return 0;
}
