// Mesh commands: forward to TMesh. A missing mesh is left alone: edits do nothing,
// counts and sizes are 0 and mesh or surface results are none.
#include "vantor.h"

#include "geometry/brush.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"

// The create and load commands have no null guard; parent may be null and is forwarded unchanged.
MeshPtr CreateMesh(const EntityPtr& parent) { return TMesh::CreateMesh(parent); }

MeshPtr LoadMesh(const std::string& file, const EntityPtr& parent) {
    // The file name is passed as given; an empty name or a failed load is handled by
    // TMesh::LoadMesh.
    return TMesh::LoadMesh(file, parent);
}

EntityPtr LoadAnimMesh(const std::string& file, const EntityPtr& parent) {
    return TMesh::LoadAnimMesh(file, parent);
}

SurfacePtr CreateSurface(const MeshPtr& mesh, const BrushPtr& brush) {
    // Only the mesh is checked; brush may be null and is forwarded.
    return mesh ? mesh->CreateSurface(brush) : nullptr;
}

int CountSurfaces(const MeshPtr& mesh) { return mesh ? mesh->CountSurfaces() : 0; }

SurfacePtr GetSurface(const MeshPtr& mesh, int index) {
    return mesh ? mesh->GetSurface(index) : nullptr;
}

SurfacePtr FindSurface(const MeshPtr& mesh, const BrushPtr& brush) {
    // The brush is dereferenced to pass it by reference, so both mesh and brush must exist, or the
    // result is none.
    return mesh && brush ? mesh->FindSurface(*brush) : nullptr;
}

MeshPtr CopyMesh(const MeshPtr& mesh, const EntityPtr& parent) {
    return mesh ? mesh->CopyMesh(parent) : nullptr;
}

void AddMesh(const MeshPtr& source, const MeshPtr& target) {
    // Only source is checked; target is forwarded even when it is null.
    if (source) source->AddMesh(target);
}

void FlipMesh(const MeshPtr& mesh) {
    if (mesh) mesh->FlipMesh();
}

void PaintMesh(const MeshPtr& mesh, const BrushPtr& brush) {
    // The brush is dereferenced here as well, so a missing mesh or brush leaves everything
    // unchanged.
    if (mesh && brush) mesh->PaintMesh(*brush);
}

void FitMesh(const MeshPtr& mesh, float x, float y, float z, float width, float height, float depth,
             int uniform) {
    // uniform is passed through as is; TMesh::FitMesh decides how it is read.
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
    // Always returns 0, whether or not a mesh was given; anything TMesh::UpdateNormals reports is
    // not passed back.
    if (mesh) mesh->UpdateNormals();
    return 0;
}

float MeshWidth(const MeshPtr& mesh) { return mesh ? mesh->MeshWidth() : 0; }

float MeshHeight(const MeshPtr& mesh) { return mesh ? mesh->MeshHeight() : 0; }

float MeshDepth(const MeshPtr& mesh) { return mesh ? mesh->MeshDepth() : 0; }

int CreatePlane(int, const EntityPtr&) { return 0; }

int LightMesh(const MeshPtr&, float, float, float, float, float, float, float) { return 0; }

MeshPtr CreateCube(const EntityPtr& parent) { return TMesh::CreateCube(parent); }

// segments goes to TMesh without limits; the same holds for the cylinder and the cone.
MeshPtr CreateSphere(int segments, const EntityPtr& parent) {
    return TMesh::CreateSphere(segments, parent);
}

MeshPtr CreateCylinder(int segments, int solid, const EntityPtr& parent) {
    return TMesh::CreateCylinder(segments, solid, parent);
}

MeshPtr CreateCone(int segments, int solid, const EntityPtr& parent) {
    return TMesh::CreateCone(segments, solid, parent);
}
