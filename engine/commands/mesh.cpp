// Mesh commands: forward to TMesh. A missing mesh is left alone: edits do nothing,
// counts and sizes are 0 and mesh or surface results are none.
#include "vantor.h"

#include <algorithm>
#include <cmath>

#include "commands/display_required.h"
#include "geometry/brush.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"
#include "geometry/texture.h"

MeshPtr CreateMesh(const EntityPtr& parent) { return TMesh::CreateMesh(parent); }

namespace {

// Empties a brush's texture layers, freeing each texture; the number freed.
int LeaveOutTextures(TBrush& brush) {
    int left_out = 0;
    for (auto& tex : brush.tex) {
        if (!tex) continue;
        tex->FreeTexture();
        tex.reset();
        ++left_out;
    }
    brush.no_texs = 0;
    return left_out;
}

int LeaveOutTextures(TEntity& ent) {
    int left_out = LeaveOutTextures(ent.brush);
    if (auto* mesh = dynamic_cast<TMesh*>(&ent)) {
        for (const auto& surf : *mesh->surf_list)
            left_out += LeaveOutTextures(surf->brush);
        for (const auto& surf : mesh->anim_surf_list)
            left_out += LeaveOutTextures(surf->brush);
    }
    for (const auto& child : ent.child_list)
        left_out += LeaveOutTextures(*child);
    return left_out;
}

// A model read before the display opens keeps its geometry, which needs no display
// (collisions, picking and sizes work), but not its textures: they would draw white,
// and their cached copies would stand in for the same images loaded later.
template <class Loaded>
Loaded WithoutTexturesBeforeDisplay(const char* command, const std::string& file, Loaded loaded) {
    if (!loaded || GraphicsOpen() || LeaveOutTextures(*loaded) == 0) return loaded;
    DisplayOpenFor(command, file + ": loaded without its textures");
    return loaded;
}

} // namespace

MeshPtr LoadMesh(const std::string& file, const EntityPtr& parent) {
    return WithoutTexturesBeforeDisplay("LoadMesh", file, TMesh::LoadMesh(file, parent));
}

EntityPtr LoadAnimMesh(const std::string& file, const EntityPtr& parent) {
    return WithoutTexturesBeforeDisplay("LoadAnimMesh", file, TMesh::LoadAnimMesh(file, parent));
}

SurfacePtr CreateSurface(const MeshPtr& mesh, const BrushPtr& brush) {
    return mesh ? mesh->CreateSurface(brush) : nullptr;
}

int CountSurfaces(const MeshPtr& mesh) { return mesh ? mesh->CountSurfaces() : 0; }

SurfacePtr GetSurface(const MeshPtr& mesh, int index) {
    return mesh ? mesh->GetSurface(index) : nullptr;
}

SurfacePtr FindSurface(const MeshPtr& mesh, const BrushPtr& brush) {
    return mesh && brush ? mesh->FindSurface(*brush) : nullptr;
}

MeshPtr CopyMesh(const MeshPtr& mesh, const EntityPtr& parent) {
    return mesh ? mesh->CopyMesh(parent) : nullptr;
}

void AddMesh(const MeshPtr& source, const MeshPtr& target) {
    if (source) source->AddMesh(target);
}

void FlipMesh(const MeshPtr& mesh) {
    if (mesh) mesh->FlipMesh();
}

void PaintMesh(const MeshPtr& mesh, const BrushPtr& brush) {
    if (mesh && brush) mesh->PaintMesh(*brush);
}

void FitMesh(const MeshPtr& mesh, float x, float y, float z, float width, float height, float depth,
             int uniform) {
    if (mesh) mesh->FitMesh(x, y, z, width, height, depth, uniform);
}

void ScaleMesh(const MeshPtr& mesh, float x, float y, float z) {
    if (mesh) mesh->ScaleMesh(x, y, z);
}

void RotateMesh(const MeshPtr& mesh, float pitch, float yaw, float roll) {
    if (mesh) mesh->RotateMesh(pitch, yaw, roll);
}

void PositionMesh(const MeshPtr& mesh, float x, float y, float z) {
    if (mesh) mesh->PositionMesh(x, y, z);
}

int UpdateNormals(const MeshPtr& mesh) {
    if (mesh) mesh->UpdateNormals();
    return 0;
}

float MeshWidth(const MeshPtr& mesh) { return mesh ? mesh->MeshWidth() : 0; }

float MeshHeight(const MeshPtr& mesh) { return mesh ? mesh->MeshHeight() : 0; }

float MeshDepth(const MeshPtr& mesh) { return mesh ? mesh->MeshDepth() : 0; }

// The ground plane is a square far wider than any camera's range, so it reaches
// the horizon wherever a program goes; the texture repeats once per unit.
MeshPtr CreatePlane(int segments, const EntityPtr& parent) {
    constexpr float half = 100000;
    const int n = std::clamp(segments, 1, 100);
    auto mesh = CreateMesh(parent);
    auto surf = CreateSurface(mesh);
    for (int row = 0; row <= n; ++row) {
        for (int col = 0; col <= n; ++col) {
            const float x = -half + 2 * half * static_cast<float>(col) / static_cast<float>(n);
            const float z = half - 2 * half * static_cast<float>(row) / static_cast<float>(n);
            const int v = AddVertex(surf, x, 0, z, x, -z);
            VertexNormal(surf, v, 0, 1, 0);
        }
    }
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            const int corner = row * (n + 1) + col, below = corner + n + 1;
            AddTriangle(surf, corner, corner + 1, below + 1);
            AddTriangle(surf, corner, below + 1, below);
        }
    }
    return mesh;
}

namespace {

// What a light at (x, y, z) gives one vertex: facing it, within range, fading
// linearly to nothing at the range. A range of 0 lights every vertex fully.
float LightShare(const SurfacePtr& surf, int v, float range, float x, float y, float z) {
    if (range <= 0) return 1;
    const float dx = x - VertexX(surf, v), dy = y - VertexY(surf, v), dz = z - VertexZ(surf, v);
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (d >= range) return 0;
    if (d == 0) return 1;
    const float facing =
        (dx * VertexNX(surf, v) + dy * VertexNY(surf, v) + dz * VertexNZ(surf, v)) / d;
    return std::max(facing, 0.0f) * (1 - d / range);
}

} // namespace

int LightMesh(const MeshPtr& mesh, float red, float green, float blue, float range, float x,
              float y, float z) {
    for (int i = 1; i <= CountSurfaces(mesh); ++i) {
        const auto surf = GetSurface(mesh, i);
        for (int v = 0; v < CountVertices(surf); ++v) {
            const float share = LightShare(surf, v, range, x, y, z);
            auto add = [share](float base, float light) {
                return std::clamp(base + light * share, 0.0f, 255.0f);
            };
            VertexColor(surf, v, add(VertexRed(surf, v), red), add(VertexGreen(surf, v), green),
                        add(VertexBlue(surf, v), blue), VertexAlpha(surf, v));
        }
    }
    return 0;
}

MeshPtr CreateCube(const EntityPtr& parent) { return TMesh::CreateCube(parent); }

MeshPtr CreateSphere(int segments, const EntityPtr& parent) {
    return TMesh::CreateSphere(segments, parent);
}

MeshPtr CreateCylinder(int segments, int solid, const EntityPtr& parent) {
    return TMesh::CreateCylinder(segments, solid, parent);
}

MeshPtr CreateCone(int segments, int solid, const EntityPtr& parent) {
    return TMesh::CreateCone(segments, solid, parent);
}
