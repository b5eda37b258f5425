// Meshes and their shapes: surfaces by number and brush, shared versus copied
// geometry, merging, whole-mesh edits, welded normals, bounds and the primitive
// shapes' counts, windings and normals. No GL context.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/entity.h"
#include "geometry/brush.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"
#include "vantor.h"
#include "world_fixture.h"

namespace {

using MeshPtr = std::shared_ptr<TMesh>;
using SurfacePtr = std::shared_ptr<TSurface>;

// Default absolute tolerance for ExpectNear and the EXPECT_NEAR checks in this file.
constexpr float tolerance = 1e-5f;

struct Vec3 {
    float x, y, z;
};

// Reads vertex v through the public per-vertex commands, so the tests see what those commands
// report. Normal below does the same for the normal.
Vec3 Position(const SurfacePtr& s, int v) { return {VertexX(s, v), VertexY(s, v), VertexZ(s, v)}; }
Vec3 Normal(const SurfacePtr& s, int v) { return {VertexNX(s, v), VertexNY(s, v), VertexNZ(s, v)}; }

// Compares each axis on its own against an absolute tolerance, so a failure names the axis that is
// off.
void ExpectNear(Vec3 actual, Vec3 expected, float tol = tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

float Length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

class MeshTest : public WorldTest {};

// A mesh with one surface holding a single triangle of the given brush colour.
MeshPtr MeshWithTriangle(float red, float green, float blue) {
    auto mesh = CreateMesh();
    auto surf = CreateSurface(mesh, CreateBrush(red, green, blue));
    AddVertex(surf, 0, 0, 0);
    AddVertex(surf, 0, 1, 0);
    AddVertex(surf, 1, 1, 0);
    AddTriangle(surf, 0, 1, 2);
    return mesh;
}

// Surfaces are numbered from 1 in creation order. Index 0, a negative index and one past the count
// all give null.
TEST_F(MeshTest, SurfacesCountFromOne) {
    auto mesh = CreateMesh();
    EXPECT_EQ(EntityClass(mesh), "Mesh");
    auto red = CreateBrush(255, 0, 0);
    auto first = CreateSurface(mesh);
    auto second = CreateSurface(mesh, red);
    // Changing the brush after CreateSurface does not reach the surface, so second stays red.
    BrushColor(red, 0, 0, 255); // the surface keeps its own copy
    EXPECT_EQ(CountSurfaces(mesh), 2);
    EXPECT_EQ(GetSurface(mesh, 1), first);
    EXPECT_EQ(GetSurface(mesh, 2), second);
    for (int index : {-1, 0, 3})
        EXPECT_EQ(GetSurface(mesh, index), nullptr) << index;
    // A brush colour given as 0 to 255 is stored as a fraction: 255 becomes 1.0.
    EXPECT_EQ(second->brush.red, 1.0f);
    // FindSurface matches brush contents, not the brush object. A fresh red brush finds second, a
    // default brush finds the surface made without one, and green finds nothing.
    EXPECT_EQ(FindSurface(mesh, CreateBrush(255, 0, 0)), second);
    EXPECT_EQ(FindSurface(mesh, CreateBrush()), first);
    EXPECT_EQ(FindSurface(mesh, CreateBrush(0, 255, 0)), nullptr);
}

// CopyEntity gives an instance that shares surf_list and col_tree with the source and copies its
// position and brush. CopyMesh makes separate geometry with default entity settings.
TEST_F(MeshTest, CopyEntitySharesGeometryAndCopyMeshCopiesIt) {
    auto source = CreateCube();
    PositionEntity(source, 5, 0, 0);
    source->brush.green = 0.0f;
    auto instance = std::dynamic_pointer_cast<TMesh>(CopyEntity(source));
    auto copy = CopyMesh(source);
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->surf_list, source->surf_list);
    EXPECT_EQ(instance->col_tree, source->col_tree);
    EXPECT_EQ(EntityX(instance), 5.0f);
    EXPECT_EQ(instance->brush.green, 0.0f);
    EXPECT_EQ(CountVertices(GetSurface(copy, 1)), 24);
    EXPECT_EQ(EntityX(copy), 0.0f); // CopyMesh takes no entity settings
    EXPECT_EQ(copy->brush.green, 1.0f);

    // Cube vertex 0 starts at x = -1. Scaling the instance by 2 therefore moves the shared vertex
    // to -2 in the source, while the copy keeps -1.
    ScaleMesh(instance, 2, 2, 2);
    EXPECT_EQ(VertexX(GetSurface(source, 1), 0), -2.0f);
    EXPECT_EQ(VertexX(GetSurface(copy, 1), 0), -1.0f);

    // A surface made through the instance belongs to the source too.
    CreateSurface(instance);
    EXPECT_EQ(CountSurfaces(source), 2);

    // The instance still holds the shared geometry after the source is freed.
    FreeEntity(source);
    EXPECT_EQ(VertexX(GetSurface(instance, 1), 0), -2.0f);
}

// Source surfaces whose brush equals a target surface's are merged into that surface. The rest are
// appended as new surfaces with their vertex data copied.
TEST_F(MeshTest, AddMeshMergesSurfacesWithEqualBrushes) {
    auto source = MeshWithTriangle(255, 0, 0);
    auto blue = CreateSurface(source, CreateBrush(0, 0, 255));
    AddVertex(blue, 7, 8, 9);
    AddVertex(blue, 1, 1, 1);
    AddVertex(blue, 2, 2, 2);
    AddTriangle(blue, 2, 1, 0);
    VertexColor(blue, 0, 10, 20, 30, 0.5f);
    VertexNormal(blue, 0, 0, 0, 1);
    VertexTexCoords(blue, 0, 0.25f, 0.75f, 0, 1);

    auto target = MeshWithTriangle(255, 0, 0);
    auto red = GetSurface(target, 1);
    // Clearing reset_vbo first shows that merging sets it to -1.
    red->reset_vbo = 0;
    AddMesh(source, target);

    ASSERT_EQ(CountSurfaces(target), 2);
    EXPECT_EQ(GetSurface(target, 1), red);
    EXPECT_EQ(CountVertices(red), 6);
    ASSERT_EQ(CountTriangles(red), 2);
    // Merged indices are offset by the target's existing vertex count, so the source triangle 0,
    // 1, 2 becomes 3, 4, 5.
    EXPECT_EQ(TriangleVertex(red, 1, 0), 3);
    EXPECT_EQ(TriangleVertex(red, 1, 2), 5);
    EXPECT_EQ(red->reset_vbo, -1);

    auto added = GetSurface(target, 2);
    // The appended surface has an equal brush but is a separate surface, not the source's own.
    EXPECT_EQ(TBrush::CompareBrushes(added->brush, blue->brush), 1);
    EXPECT_NE(added, blue);
    EXPECT_EQ(TriangleVertex(added, 0, 0), 2);
    ExpectNear(Position(added, 0), {7, 8, 9});
    ExpectNear(Normal(added, 0), {0, 0, 1});
    // Colour 20 comes back only approximately, hence the 1e-3 tolerance; alpha 0.5 compares
    // exactly.
    EXPECT_NEAR(VertexGreen(added, 0), 20.0f, 1e-3f);
    EXPECT_EQ(VertexAlpha(added, 0), 0.5f);
    EXPECT_EQ(VertexU(added, 0, 1), 0.25f);
    EXPECT_EQ(VertexV(added, 0, 1), 0.75f);
    EXPECT_EQ(CountSurfaces(source), 2); // the source is unchanged
    EXPECT_EQ(CountVertices(GetSurface(source, 1)), 3);
}

// CopyMesh keeps two surfaces with equal brushes apart instead of merging them.
TEST_F(MeshTest, CopyMeshKeepsEqualSurfacesApartAndAddingToItselfIsFinite) {
    auto mesh = MeshWithTriangle(255, 0, 0);
    CreateSurface(mesh, CreateBrush(255, 0, 0));
    EXPECT_EQ(CountSurfaces(CopyMesh(mesh)), 2);

    // Adding a mesh to itself doubles the first surface once (3 to 6 vertices, 1 to 2 triangles)
    // and stops. It does not keep adding the vertices it has just added.
    AddMesh(mesh, mesh);
    EXPECT_EQ(CountSurfaces(mesh), 2);
    EXPECT_EQ(CountVertices(GetSurface(mesh, 1)), 6);
    EXPECT_EQ(CountTriangles(GetSurface(mesh, 1)), 2);
}

// A square in the plane z = 0, facing -z, from two triangles whose shared corners
// are separate vertices.
TEST_F(MeshTest, UpdateNormalsWeldsSplitVerticesByPosition) {
    auto mesh = CreateMesh();
    auto surf = CreateSurface(mesh);
    const Vec3 corners[6] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {1, 0, 0}};
    for (const Vec3& c : corners)
        AddVertex(surf, c.x, c.y, c.z);
    AddTriangle(surf, 0, 1, 2);
    AddTriangle(surf, 3, 4, 5);
    // Cleared so the value UpdateNormals leaves, 4, can be checked.
    surf->reset_vbo = 0;
    EXPECT_EQ(UpdateNormals(mesh), 0);
    for (int v = 0; v < 6; ++v)
        ExpectNear(Normal(surf, v), {0, 0, -1});
    EXPECT_EQ(surf->reset_vbo, 4);
}

// Welding is not transitive: C and D (millionths apart) weld, while A is near
// each on one axis only. Whatever else the surface holds, D must find C.
TEST_F(MeshTest, UpdateNormalsWeldsEveryPositionWithinTheTolerance) {
    auto mesh = CreateMesh();
    auto surf = CreateSurface(mesh);
    // Differences are: C to D 0.6e-6 on both x and y; A to C 1.2e-6 on both; A to D 0.6e-6 on x
    // and 1.8e-6 on y.
    const Vec3 a{1.2e-6f, 0.6e-6f, 0}, c{0, 1.8e-6f, 0}, d{0.6e-6f, 2.4e-6f, 0};
    for (const Vec3& p : {a, c, d})
        AddVertex(surf, p.x, p.y, p.z);
    // One triangle from each, facing along z, x and y respectively.
    const Vec3 steps[3][2] = {
        {{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}}};
    // Each of the three points gets two new vertices one unit away along its step pair. These new
    // vertices decide which way its triangle faces.
    for (int v = 0; v < 3; ++v) {
        const Vec3 p = Position(surf, v);
        const int e1 =
            AddVertex(surf, p.x + steps[v][0].x, p.y + steps[v][0].y, p.z + steps[v][0].z);
        const int e2 =
            AddVertex(surf, p.x + steps[v][1].x, p.y + steps[v][1].y, p.z + steps[v][1].z);
        AddTriangle(surf, v, e1, e2);
    }
    UpdateNormals(mesh);
    // With C and D welded, the x-facing and y-facing faces are mixed, so C's normal has large x
    // and y parts (about 0.707 each if weighted equally). D's normal must match it.
    const Vec3 nc = Normal(surf, 1);
    ExpectNear(Normal(surf, 2), nc);
    EXPECT_GT(std::fabs(nc.x), 0.5f);
    EXPECT_GT(std::fabs(nc.y), 0.5f);
    // A's normal keeps no x or y part, so A took in neither C's face nor D's.
    ExpectNear(Normal(surf, 0), {0, 0, Normal(surf, 0).z}); // A stays apart
}

// Cube surface 1 has four vertices per face. Each face normal counts once per triangle touching
// the corner. At (1, 1, -1) that gives 2·(0,0,-1) + (0,1,0) + (1,0,0) = (1,1,-2), which normalises
// to (n, n, -2n).
TEST_F(MeshTest, UpdateNormalsWeighsFacesByTrianglesAtTheCorner) {
    auto cube = CreateCube();
    UpdateNormals(cube);
    auto surf = GetSurface(cube, 1);
    // Corner (-1, -1, -1): two triangles of the z = -1 face touch it, two of the
    // y = -1 face and two of the x = -1 face, so the mix is even.
    const float c = 1.0f / std::sqrt(3.0f);
    for (int v : {0, 8, 16})
        ExpectNear(Normal(surf, v), {-c, -c, -c});
    // Corner (1, 1, -1): two triangles of z = -1, one of y = +1, one of x = +1.
    const float n = 1.0f / std::sqrt(6.0f);
    for (int v : {2, 10, 18})
        ExpectNear(Normal(surf, v), {n, n, -2 * n});
}

// Cap vertices lie at y = ±1, so each cap normal must point straight up or down. Any mixing with
// the side surface's outward normals at the rim would add x or z.
TEST_F(MeshTest, NormalsOfDifferentSurfacesDoNotMix) {
    auto cylinder = CreateCylinder(8, 1);
    auto caps = GetSurface(cylinder, 2);
    for (int v = 0; v < CountVertices(caps); ++v)
        ExpectNear(Normal(caps, v), {0, VertexY(caps, v), 0});
}

// One flip negates the face normal and the vertex normals. Two flips must give back exactly the
// original tris and vert_norm.
TEST_F(MeshTest, FlipMeshTwiceRestoresTrianglesAndNormals) {
    auto sphere = CreateSphere(4);
    auto surf = GetSurface(sphere, 1);
    const auto tris = surf->tris;
    const auto normals = surf->vert_norm;
    const float face_y = surf->TriangleNY(0);
    FlipMesh(sphere);
    EXPECT_FLOAT_EQ(surf->TriangleNY(0), -face_y);
    // Vertex 0 is the top pole, whose normal pointed along +y before the flip.
    EXPECT_NEAR(VertexNY(surf, 0), -1.0f, tolerance); // the top pole
    FlipMesh(sphere);
    EXPECT_EQ(surf->tris, tris);
    EXPECT_EQ(surf->vert_norm, normals);
}

// With the uniform flag, the largest extent (4) is fitted to 2, a factor of 0.5 on every axis,
// giving 2 x 1 x 0.5. The shorter axes are centred in the box: y min = -1 + (2 - 1)/2 = -0.5 and z
// min = -1 + (2 - 0.5)/2 = -0.25.
TEST_F(MeshTest, FitMeshUniformKeepsProportionsCentred) {
    auto mesh = CreateCube();
    ScaleMesh(mesh, 2, 1, 0.5f); // 4 x 2 x 1
    FitMesh(mesh, -1, -1, -1, 2, 2, 2, 1);
    EXPECT_FLOAT_EQ(MeshWidth(mesh), 2.0f);
    EXPECT_FLOAT_EQ(MeshHeight(mesh), 1.0f);
    EXPECT_FLOAT_EQ(MeshDepth(mesh), 0.5f);
    EXPECT_FLOAT_EQ(mesh->min_x, -1.0f);
    EXPECT_FLOAT_EQ(mesh->min_y, -0.5f);
    EXPECT_FLOAT_EQ(mesh->min_z, -0.25f);
}

TEST_F(MeshTest, FitMeshStretchesEachAxisAndFlattensFlatOnes) {
    auto mesh = MeshWithTriangle(255, 255, 255); // flat in z
    auto surf = GetSurface(mesh, 1);
    VertexNormal(surf, 0, 1, 1, 1);
    // Without the flag, each axis is stretched on its own, so the 1 x 1 triangle becomes 4 x 8.
    // Its zero z extent puts every vertex at z = 30.
    FitMesh(mesh, 10, 20, 30, 4, 8, 2);
    ExpectNear(Position(surf, 0), {10, 20, 30});
    ExpectNear(Position(surf, 2), {14, 28, 30});
    // Normals are scaled by old size over new size and not renormalised.
    ExpectNear(Normal(surf, 0), {0.25f, 0.125f, 0});
    EXPECT_FLOAT_EQ(MeshWidth(mesh), 4.0f);
}

TEST_F(MeshTest, PositionScaleAndRotateMoveTheVertices) {
    auto mesh = CreateMesh();
    auto surf = CreateSurface(mesh);
    AddVertex(surf, 0, 0, 1);
    VertexNormal(surf, 0, 0, 0, 1);

    PositionMesh(mesh, 1, 2, 3);
    ExpectNear(Position(surf, 0), {1, 2, 4});
    // Scaling takes (1, 2, 4) to (2, 6, 2) and leaves this normal along z unchanged.
    ScaleMesh(mesh, 2, 3, 0.5f);
    ExpectNear(Position(surf, 0), {2, 6, 2});
    ExpectNear(Normal(surf, 0), {0, 0, 1});

    struct Case {
        float pitch, yaw, roll;
        Vec3 expected; // where (0, 0, 1) turns to, as an entity turned so sees it
    };
    // Yaw 90 takes +z to -x. Pitch 30 takes it to (0, -sin 30, cos 30). Roll 90 leaves a point on
    // the z axis where it is.
    const Case cases[] = {
        {0, 90, 0, {-1, 0, 0}},
        {30, 0, 0, {0, -0.5f, 0.8660254f}},
        {0, 0, 90, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        // Reset each time, because RotateMesh changes the vertex in place and the cases would
        // otherwise build on each other.
        VertexCoords(surf, 0, 0, 0, 1);
        VertexNormal(surf, 0, 0, 0, 1);
        RotateMesh(mesh, c.pitch, c.yaw, c.roll);
        ExpectNear(Position(surf, 0), c.expected);
        ExpectNear(Normal(surf, 0), c.expected);
    }
}

TEST_F(MeshTest, BoundsFollowEditsAndSetTheCullRadius) {
    auto empty = CreateMesh();
    // A mesh with no vertices reports this fixed negative width, not 0. A null mesh, by contrast,
    // reports 0.
    EXPECT_EQ(MeshWidth(empty), -2000000000.0f);

    auto cube = CreateCube();
    EXPECT_EQ(MeshWidth(cube), 2.0f);
    EXPECT_EQ(MeshHeight(cube), 2.0f);
    EXPECT_EQ(MeshDepth(cube), 2.0f);
    // The cull radius is the largest half-extent times √3: 1·√3 for this cube.
    EXPECT_FLOAT_EQ(cube->cull_radius, std::sqrt(3.0f));
    PositionMesh(cube, 0, 0, 10);
    // PositionMesh moves the bounds: depth stays 2 while max_z goes from 1 to 11.
    EXPECT_EQ(MeshDepth(cube), 2.0f);
    EXPECT_EQ(cube->max_z, 11.0f);

    ScaleMesh(cube, 1, 3, 1); // tallest axis wins
    // A radius set by hand is held as its negative, -0.5 here.
    MeshCullRadius(cube, 0.5f);
    EXPECT_EQ(MeshHeight(cube), 6.0f);
    EXPECT_EQ(cube->cull_radius, -0.5f); // set by hand: left alone
}

// Instances share their geometry, so an edit through any of them changes the
// bounds and cull radius of all (each had its box computed before the edit).
TEST_F(MeshTest, BoundsFollowEditsMadeThroughAnotherInstance) {
    auto source = CreateCube();
    auto instance = std::dynamic_pointer_cast<TMesh>(CopyEntity(source));
    auto second = std::dynamic_pointer_cast<TMesh>(CopyEntity(instance));
    for (const auto& mesh : {source, instance, second})
        EXPECT_EQ(MeshWidth(mesh), 2.0f);
    // After x is scaled by 3 through one instance, all three report width 6. The radius is the
    // largest half-extent, 3, times √3, which is √27 and not √11.
    ScaleMesh(instance, 3, 1, 1);
    for (const auto& mesh : {source, instance, second}) {
        EXPECT_EQ(MeshWidth(mesh), 6.0f);
        EXPECT_FLOAT_EQ(mesh->cull_radius, std::sqrt(27.0f));
    }
}

// The green brush has red 0, so every surface's brush must now have red 0.
TEST_F(MeshTest, PaintMeshPaintsEverySurface) {
    auto cylinder = CreateCylinder(5);
    PaintMesh(cylinder, CreateBrush(0, 255, 0));
    for (int i = 1; i <= CountSurfaces(cylinder); ++i)
        EXPECT_EQ(GetSurface(cylinder, i)->brush.red, 0.0f);
}

// One (vertices, triangles) pair per surface, in surface order; the number of pairs is the
// expected surface count.
struct ShapeCase {
    const char* name;
    MeshPtr (*make)();
    std::vector<std::pair<int, int>> surfaces; // vertices, triangles
};

// Solid cylinders and cones get a second surface and hollow ones do not. The rows for cylinder 3
// and cone 16 show that the default is solid.
const ShapeCase shape_cases[] = {
    {"cube", [] { return CreateCube(); }, {{24, 12}}},
    {"sphere 2", [] { return CreateSphere(2); }, {{16, 8}}},
    {"sphere 3", [] { return CreateSphere(3); }, {{12 * 3 + 8 * 3, 4 * 3 * 2}}},
    {"sphere 8", [] { return CreateSphere(8); }, {{480, 224}}},
    {"cylinder 8 solid", [] { return CreateCylinder(8, 1); }, {{18, 16}, {16, 12}}},
    {"cylinder 8 hollow", [] { return CreateCylinder(8, 0); }, {{18, 16}}},
    {"cylinder 3", [] { return CreateCylinder(3); }, {{8, 6}, {6, 2}}},
    {"cone 3 hollow", [] { return CreateCone(3, 0); }, {{7, 3}}},
    {"cone 3 solid", [] { return CreateCone(3, 1); }, {{7, 3}, {4, 2}}},
    {"cone 16", [] { return CreateCone(16); }, {{33, 16}, {17, 15}}},
};

// Every shape must span y from exactly -1 to 1 and be no wider than 2. Each of its surfaces must
// pass TrianglesInRange.
TEST_F(MeshTest, ShapesHaveTheirCountsAndFillTheUnitBox) {
    for (const ShapeCase& c : shape_cases) {
        SCOPED_TRACE(c.name);
        auto mesh = c.make();
        ASSERT_TRUE(mesh);
        ASSERT_EQ(CountSurfaces(mesh), static_cast<int>(c.surfaces.size()));
        for (std::size_t i = 0; i < c.surfaces.size(); ++i) {
            auto surf = GetSurface(mesh, static_cast<int>(i) + 1);
            EXPECT_EQ(CountVertices(surf), c.surfaces[i].first);
            EXPECT_EQ(CountTriangles(surf), c.surfaces[i].second);
            EXPECT_TRUE(surf->TrianglesInRange());
        }
        EXPECT_NEAR(MeshHeight(mesh), 2.0f, tolerance);
        EXPECT_NEAR(mesh->max_y, 1.0f, tolerance);
        EXPECT_LE(MeshWidth(mesh), 2.0f + tolerance);
    }
}

// Every triangle with an area faces away from the centre of these convex shapes,
// and every normal has unit length.
TEST_F(MeshTest, ShapesFaceOutwardsWithUnitNormals) {
    for (const ShapeCase& c : shape_cases) {
        SCOPED_TRACE(c.name);
        auto mesh = c.make();
        int zero_area = 0;
        for (int i = 1; i <= CountSurfaces(mesh); ++i) {
            auto surf = GetSurface(mesh, i);
            for (int t = 0; t < CountTriangles(surf); ++t) {
                const Vec3 n{surf->TriangleNX(t), surf->TriangleNY(t), surf->TriangleNZ(t)};
                // A zero face normal gives no direction to test, so the triangle is counted
                // instead.
                if (Length(n) < 1e-6f) {
                    ++zero_area;
                    continue;
                }
                Vec3 centre{0, 0, 0};
                for (int k = 0; k < 3; ++k) {
                    const Vec3 p = Position(surf, TriangleVertex(surf, t, k));
                    centre = {centre.x + p.x / 3, centre.y + p.y / 3, centre.z + p.z / 3};
                }
                // A positive dot product of the face normal with the triangle's centroid means the
                // face points away from the origin, which is the shapes' centre.
                EXPECT_GT(n.x * centre.x + n.y * centre.y + n.z * centre.z, 0.0f)
                    << "surface " << i << " triangle " << t;
            }
            for (int v = 0; v < CountVertices(surf); ++v)
                EXPECT_NEAR(Length(Normal(surf, v)), 1.0f, 1e-4f) << "vertex " << v;
        }
        // Only a solid cone, the cone with two surfaces, may have zero-area triangles, and it must
        // have exactly one. Every other shape must have none.
        const bool solid_cone = std::string(c.name).starts_with("cone") && CountSurfaces(mesh) == 2;
        EXPECT_EQ(zero_area, solid_cone ? 1 : 0);
    }
}

TEST_F(MeshTest, CubeVerticesFollowTheirTable) {
    auto surf = GetSurface(CreateCube(), 1);
    struct Row {
        int v;
        Vec3 position, normal;
        float u, v_coord;
    };
    const Row rows[] = {
        {0, {-1, -1, -1}, {0, 0, -1}, 0, 1},
        {6, {1, 1, 1}, {0, 0, 1}, 0, 0},
        {13, {-1, 1, 1}, {0, 1, 0}, 0, 1},
        {23, {1, -1, 1}, {1, 0, 0}, 0, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.v);
        ExpectNear(Position(surf, r.v), r.position);
        ExpectNear(Normal(surf, r.v), r.normal);
        for (int set : {0, 1}) {
            // Both texture coordinate sets hold the same u and v.
            EXPECT_EQ(VertexU(surf, r.v, set), r.u);
            EXPECT_EQ(VertexV(surf, r.v, set), r.v_coord);
        }
    }
}

TEST_F(MeshTest, SphereNormalsPointAlongTheirPositions) {
    auto surf = GetSurface(CreateSphere(8), 1);
    for (int v = 0; v < CountVertices(surf); ++v)
        ExpectNear(Normal(surf, v), Position(surf, v), 0.08f);
}

// Shown limits: sphere counts 1 and 101 are refused while 2 and 100 are accepted. Cylinder and
// cone counts 2 and 101 are refused while 3 is accepted, as the shape table shows.
TEST_F(MeshTest, ShapesRefuseSegmentCountsOutOfRange) {
    EXPECT_EQ(CreateSphere(1), nullptr);
    EXPECT_EQ(CreateSphere(101), nullptr);
    EXPECT_EQ(CreateCylinder(2), nullptr);
    EXPECT_EQ(CreateCylinder(101), nullptr);
    EXPECT_EQ(CreateCone(2), nullptr);
    EXPECT_EQ(CreateCone(101), nullptr);
    EXPECT_TRUE(CreateSphere(100));
    EXPECT_TRUE(CreateCone(100));
    // Only the two accepted shapes add entities, which assumes the fixture starts with an empty
    // entity_list.
    EXPECT_TRUE(TEntity::entity_list.size() == 2u); // refused shapes make no mesh
}

// With a null mesh or null brush, each command returns null or 0, or does nothing.
TEST_F(MeshTest, CommandsLeaveAMissingMeshAlone) {
    const MeshPtr none;
    EXPECT_EQ(CreateSurface(none), nullptr);
    EXPECT_EQ(CountSurfaces(none), 0);
    EXPECT_EQ(GetSurface(none, 1), nullptr);
    EXPECT_EQ(FindSurface(none, CreateBrush()), nullptr);
    EXPECT_EQ(FindSurface(CreateMesh(), nullptr), nullptr);
    EXPECT_EQ(CopyMesh(none), nullptr);
    AddMesh(none, CreateMesh());
    AddMesh(CreateCube(), none);
    FlipMesh(none);
    PaintMesh(none, CreateBrush());
    PaintMesh(CreateCube(), nullptr);
    FitMesh(none, 0, 0, 0, 1, 1, 1);
    ScaleMesh(none, 1, 1, 1);
    RotateMesh(none, 1, 1, 1);
    PositionMesh(none, 1, 1, 1);
    EXPECT_EQ(UpdateNormals(none), 0);
    EXPECT_EQ(MeshWidth(none), 0.0f);
}

} // namespace
