// TMesh: the entity that has geometry, a list of surfaces placed by the entity's
// matrix. It makes, loads, copies, merges and edits its surfaces, keeps their
// bounding box, computes smooth normals and builds the primitive shapes.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/entity.h"

class TSurface;
class TColTree;

class TMesh : public TEntity {
  public:
    using SurfaceList = std::vector<std::shared_ptr<TSurface>>;

    // Bounding box of every surface vertex, public convention; valid while
    // reset_bounds is 0.
    float min_x = 0.0f, min_y = 0.0f, min_z = 0.0f;
    float max_x = 0.0f, max_y = 0.0f, max_z = 0.0f;
    int no_surfs = 0;
    // In creation order. The list itself is shared with every copy made by
    // CopyEntity, so editing one instance's geometry edits all of them.
    std::shared_ptr<SurfaceList> surf_list = std::make_shared<SurfaceList>();
    SurfaceList anim_surf_list; // one deformed copy per surface, for vertex animation
    int no_bones = 0;           // not maintained: bones is what counts
    std::vector<std::shared_ptr<TEntity>> bones; // the "Bone" entities below, depth first
    TMatrix mat_sp;                              // sprites' drawing matrix
    std::shared_ptr<TColTree> col_tree;          // shared with CopyEntity copies
    int reset_bounds = 1;
    // Shape edits made to the geometry so far, counted once for all the copies that
    // share it, so that an edit through one copy dates the bounds of every copy.
    // The box is also stale while bounds_version differs from it.
    std::shared_ptr<unsigned> shape_version = std::make_shared<unsigned>(0);
    unsigned bounds_version = 0; // wraps harmlessly

    TMesh();

    std::shared_ptr<TEntity> CopyEntity(const std::shared_ptr<TEntity>& parent) override;
    int Update() override; // draws the mesh with the current camera (mesh_render.cpp)
    // The centre of the local bounding box in world space, and the cull radius times
    // the largest world scale.
    int BoundingSphereNew(float& x, float& y, float& z, float& radius) override;
    int FreeEntity() override;
    // 1 when the mesh goes with the transparent ones this frame; marks every
    // surface from the first transparent one on (mesh_render.cpp).
    virtual int Alpha();

    static std::shared_ptr<TMesh> CreateMesh(const std::shared_ptr<TEntity>& parent = nullptr);
    // LoadAnimMesh collapsed into one new mesh with no children. Both loads are
    // defined beside the readers (readers/model_reader.cpp).
    static std::shared_ptr<TMesh> LoadMesh(const std::string& file,
                                           const std::shared_ptr<TEntity>& parent = nullptr);
    // The model readers choose the reader (TModelReader); a missing file gives a
    // cube in its place.
    static std::shared_ptr<TEntity> LoadAnimMesh(const std::string& file,
                                                 const std::shared_ptr<TEntity>& parent = nullptr);
    static std::shared_ptr<TMesh> CreateCube(const std::shared_ptr<TEntity>& parent = nullptr);
    // None unless 2 <= segments <= 100.
    static std::shared_ptr<TMesh> CreateSphere(int segments = 8,
                                               const std::shared_ptr<TEntity>& parent = nullptr);
    // None unless 3 <= segments <= 100. Caps (solid 1) are a second surface.
    static std::shared_ptr<TMesh> CreateCylinder(int segments = 8, int solid = 1,
                                                 const std::shared_ptr<TEntity>& parent = nullptr);
    static std::shared_ptr<TMesh> CreateCone(int segments = 8, int solid = 1,
                                             const std::shared_ptr<TEntity>& parent = nullptr);

    virtual std::shared_ptr<TMesh> CopyMesh(const std::shared_ptr<TEntity>& parent = nullptr);
    // Appends this mesh's geometry to target, merging each surface into the first
    // surface target already had with an equal brush.
    virtual void AddMesh(const std::shared_ptr<TMesh>& target);
    virtual void FlipMesh();
    virtual void PaintMesh(const TBrush& brush);
    int EntityBlend(int blend) override; // every surface brush takes the mode too
    virtual void FitMesh(float x, float y, float z, float width, float height, float depth,
                         int uniform = 0);
    virtual void ScaleMesh(float x, float y, float z);
    virtual void RotateMesh(float pitch, float yaw, float roll);
    virtual void PositionMesh(float x, float y, float z);
    // Smooth normals per surface: vertices at the same position share one normal.
    virtual int UpdateNormals();
    virtual std::shared_ptr<TSurface> CreateSurface(const std::shared_ptr<TBrush>& brush = nullptr);
    virtual float MeshWidth();
    virtual float MeshHeight();
    virtual float MeshDepth();
    virtual int CountSurfaces() const;
    virtual std::shared_ptr<TSurface> GetSurface(int index) const; // 1-based; none out of range
    virtual std::shared_ptr<TSurface> FindSurface(const TBrush& brush) const;
    virtual int CountVertices() const;
    virtual int CountTriangles() const;
    // Appends every bone below ent to bones, depth first, parents before children.
    static void CopyBonesList(const std::shared_ptr<TEntity>& ent,
                              std::vector<std::shared_ptr<TEntity>>& bones, int& count);
    // Adds this mesh and every mesh below it, each moved by its own matrix, into
    // target (a new unregistered mesh when none) and returns target.
    virtual std::shared_ptr<TMesh> CollapseAnimMesh(std::shared_ptr<TMesh> target = nullptr);
    static std::shared_ptr<TMesh> CollapseChildren(const std::shared_ptr<TEntity>& ent,
                                                   const std::shared_ptr<TMesh>& target);
    // Collapsing for a mesh just read that has no children and whose surfaces a copy
    // would leave unchanged: they move into this mesh, which has none yet, placed by
    // the source's matrix. The source is left without surfaces.
    void TakeSurfaces(TMesh& source);
    // Moves positions by the whole matrix and normals by its rotation part; marks
    // nothing (used on meshes about to be merged).
    virtual void TransformMesh(const TMatrix& matrix);
    // Recomputes the box and cull radius when reset_bounds is 1 or the shared
    // geometry was edited since.
    virtual void GetBounds();

  private:
    // After a change of shape: bounds and collision tree are rebuilt on next need.
    void MarkShapeChanged();
};
