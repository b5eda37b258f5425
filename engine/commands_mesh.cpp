// Mesh commands: forward to TMesh. A missing mesh is left alone: edits do nothing,
// counts and sizes are 0 and mesh or surface results are none.
#include "vantor.h"

#include "geometry/brush.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"

std::shared_ptr<TMesh> CreateMesh(const std::shared_ptr<TEntity>& parent) {
    return TMesh::CreateMesh(parent);
}

std::shared_ptr<TMesh> LoadMesh(const std::string& file, const std::shared_ptr<TEntity>& parent) {
    return TMesh::LoadMesh(file, parent);
}

std::shared_ptr<TEntity> LoadAnimMesh(const std::string& file,
                                      const std::shared_ptr<TEntity>& parent) {
    return TMesh::LoadAnimMesh(file, parent);
}

std::shared_ptr<TSurface> CreateSurface(const std::shared_ptr<TMesh>& mesh,
                                        const std::shared_ptr<TBrush>& brush) {
    return mesh ? mesh->CreateSurface(brush) : nullptr;
}

int CountSurfaces(const std::shared_ptr<TMesh>& mesh) { return mesh ? mesh->CountSurfaces() : 0; }

std::shared_ptr<TSurface> GetSurface(const std::shared_ptr<TMesh>& mesh, int index) {
    return mesh ? mesh->GetSurface(index) : nullptr;
}

std::shared_ptr<TSurface> FindSurface(const std::shared_ptr<TMesh>& mesh,
                                      const std::shared_ptr<TBrush>& brush) {
    return mesh && brush ? mesh->FindSurface(*brush) : nullptr;
}

std::shared_ptr<TMesh> CopyMesh(const std::shared_ptr<TMesh>& mesh,
                                const std::shared_ptr<TEntity>& parent) {
    return mesh ? mesh->CopyMesh(parent) : nullptr;
}

void AddMesh(const std::shared_ptr<TMesh>& source, const std::shared_ptr<TMesh>& target) {
    if (source) source->AddMesh(target);
}

void FlipMesh(const std::shared_ptr<TMesh>& mesh) {
    if (mesh) mesh->FlipMesh();
}

void PaintMesh(const std::shared_ptr<TMesh>& mesh, const std::shared_ptr<TBrush>& brush) {
    if (mesh && brush) mesh->PaintMesh(*brush);
}

void FitMesh(const std::shared_ptr<TMesh>& mesh, float x, float y, float z, float width,
             float height, float depth, int uniform) {
    if (mesh) mesh->FitMesh(x, y, z, width, height, depth, uniform);
}

void ScaleMesh(const std::shared_ptr<TMesh>& mesh, float x, float y, float z) {
    if (mesh) mesh->ScaleMesh(x, y, z);
}

void RotateMesh(const std::shared_ptr<TMesh>& mesh, float pitch, float yaw, float roll) {
    if (mesh) mesh->RotateMesh(pitch, yaw, roll);
}

void PositionMesh(const std::shared_ptr<TMesh>& mesh, float x, float y, float z) {
    if (mesh) mesh->PositionMesh(x, y, z);
}

int UpdateNormals(const std::shared_ptr<TMesh>& mesh) {
    if (mesh) mesh->UpdateNormals();
    return 0;
}

float MeshWidth(const std::shared_ptr<TMesh>& mesh) { return mesh ? mesh->MeshWidth() : 0; }

float MeshHeight(const std::shared_ptr<TMesh>& mesh) { return mesh ? mesh->MeshHeight() : 0; }

float MeshDepth(const std::shared_ptr<TMesh>& mesh) { return mesh ? mesh->MeshDepth() : 0; }

int CreatePlane(int, const std::shared_ptr<TEntity>&) { return 0; }

int MeshesIntersect(const std::shared_ptr<TMesh>&, const std::shared_ptr<TMesh>&) { return 0; }

int LightMesh(const std::shared_ptr<TMesh>&, float, float, float, float, float, float, float) {
    return 0;
}

std::shared_ptr<TMesh> CreateCube(const std::shared_ptr<TEntity>& parent) {
    return TMesh::CreateCube(parent);
}

std::shared_ptr<TMesh> CreateSphere(int segments, const std::shared_ptr<TEntity>& parent) {
    return TMesh::CreateSphere(segments, parent);
}

std::shared_ptr<TMesh> CreateCylinder(int segments, int solid,
                                      const std::shared_ptr<TEntity>& parent) {
    return TMesh::CreateCylinder(segments, solid, parent);
}

std::shared_ptr<TMesh> CreateCone(int segments, int solid, const std::shared_ptr<TEntity>& parent) {
    return TMesh::CreateCone(segments, solid, parent);
}
