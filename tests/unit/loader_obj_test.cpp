// The OBJ reader: objects as named children, a surface per material with the
// material file's colours, texture coordinates turned to the engine's v, and
// missing companions reported in one line while the geometry loads.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "geometry/mesh.h"
#include "geometry/surface.h"
#include "model_folder_test.h"
#include "vantor.h"

namespace fs = std::filesystem;

namespace {

class ObjTest : public ModelFolderTest {
  protected:
    static std::shared_ptr<TMesh> Child(const EntityPtr& root, const std::string& name) {
        return std::dynamic_pointer_cast<TMesh>(FindChild(root, name));
    }
};

// A quad in two materials' halves, and a triangle object with normals.
const char* const quad_obj = R"(# two objects
mtllib paint.mtl
o quad
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
usemtl red
f 1/1 2/2 3/3
usemtl glass
f 1/1 3/3 4/4
o tri
v 0 0 -2
v 0 1 -2
v 1 0 -2
vn 0 0 -1
f 5//1 6//1 7//1
)";

TEST_F(ObjTest, ObjectsMaterialsAndCoordinatesCarryOver) {
    Save("paint.mtl", "newmtl red\nKd 1 0 0\nnewmtl glass\nKd 0 0 1\nd 0.5\n");
    auto root = Load(Save("model.txt", quad_obj));
    ASSERT_TRUE(root);
    EXPECT_EQ(errors_, "");
    auto quad = Child(root, "quad");
    ASSERT_TRUE(quad);
    ASSERT_EQ(CountSurfaces(quad), 2);
    auto red = GetSurface(quad, 1), glass = GetSurface(quad, 2);
    EXPECT_EQ(CountTriangles(red), 1);
    EXPECT_FLOAT_EQ(GetSurfaceBrush(red)->red, 1.0f);
    EXPECT_FLOAT_EQ(GetSurfaceBrush(glass)->alpha, 0.5f);
    EXPECT_EQ(GetSurfaceBrush(glass)->blend, BLEND_ALPHA);
    // OBJ's v runs up the image, the engine's down it.
    EXPECT_FLOAT_EQ(VertexV(red, 0), 1.0f);
    EXPECT_FLOAT_EQ(VertexV(red, 2), 0.0f);
    // The quad faces OBJ's +z, the engine's -z; the normals computed say so.
    EXPECT_NEAR(VertexNZ(red, 0), -1, 1e-5);

    auto tri = Child(root, "tri");
    ASSERT_TRUE(tri);
    auto surf = GetSurface(tri, 1);
    EXPECT_NEAR(VertexZ(surf, 0), 2, 1e-6);
    EXPECT_NEAR(VertexNZ(surf, 0), 1, 1e-6); // as the file gives it, in the engine's axes

    auto collapsed = LoadMesh((dir_ / "model.txt").string());
    EXPECT_EQ(collapsed->CountTriangles(), 3);
}

TEST_F(ObjTest, MissingCompanionsAndBadIndicesGiveOneLineAndTheRestLoads) {
    const struct {
        std::string name, obj, mtl, expected;
        int triangles;
    } cases[] = {
        {"nomtl.obj", quad_obj, "", "paint.mtl", 3},
        {"noimage.obj", quad_obj, "newmtl red\nmap_Kd gone.png\n", "gone.png", 3},
        {"badface.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 9\n", "", "vertex", 1},
    };
    for (const auto& c : cases) {
        fs::remove(dir_ / "paint.mtl");
        if (!c.mtl.empty()) Save("paint.mtl", c.mtl);
        auto root = Load(Save(c.name, c.obj));
        ASSERT_TRUE(root) << c.name;
        EXPECT_EQ(std::count(errors_.begin(), errors_.end(), '\n'), 1) << errors_;
        EXPECT_NE(errors_.find(c.name), std::string::npos) << errors_;
        EXPECT_NE(errors_.find(c.expected), std::string::npos) << errors_;
        int triangles = 0;
        for (int k = 1; k <= CountChildren(root); ++k)
            triangles += std::dynamic_pointer_cast<TMesh>(GetChild(root, k))->CountTriangles();
        EXPECT_EQ(triangles, c.triangles) << c.name;
    }
}

// The triangles of every surface under root: how many, and their total area.
struct Cover {
    int triangles = 0;
    double area = 0;
};

Cover CoverOf(const EntityPtr& root) {
    Cover cover;
    auto mesh = std::dynamic_pointer_cast<TMesh>(root);
    for (int s = 1; mesh && s <= CountSurfaces(mesh); ++s) {
        const SurfacePtr surf = GetSurface(mesh, s);
        for (int t = 0; t < CountTriangles(surf); ++t) {
            double p[3][3];
            for (int c = 0; c < 3; ++c) {
                const int v = TriangleVertex(surf, t, c);
                p[c][0] = VertexX(surf, v), p[c][1] = VertexY(surf, v), p[c][2] = VertexZ(surf, v);
            }
            const double a[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
            const double b[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
            const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                                 a[0] * b[1] - a[1] * b[0]};
            cover.area += std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2;
            ++cover.triangles;
        }
    }
    for (int k = 1; k <= CountChildren(root); ++k) {
        const Cover child = CoverOf(GetChild(root, k));
        cover.triangles += child.triangles;
        cover.area += child.area;
    }
    return cover;
}

// Faces of many corners are cut so that the triangles cover the outline once: a
// concave star of 64 corners, tilted out of every axis plane, with two corners
// given twice in a row (66 in the face) gives 64 - 2 triangles of the star's area;
// a face that crosses itself still gives n - 2 triangles, and the cutting ends.
// (tinyobjloader's own cutting, no longer asked for, covered such stars several
// times over.)
TEST_F(ObjTest, FacesOfManyCornersAreCutByEarClipping) {
    std::ostringstream star;
    const int points = 32;
    const double pi = std::acos(-1.0), tilt = 0.5;
    double star_area = 0;
    for (int k = 0; k < 2 * points; ++k) {
        const double r = k % 2 ? 0.4 : 1.0, angle = pi * k / points;
        const double x = r * std::cos(angle), y = r * std::sin(angle);
        star << "v " << x << " " << y * std::cos(tilt) << " " << y * std::sin(tilt) << "\n";
        const double r2 = k % 2 ? 1.0 : 0.4, angle2 = pi * (k + 1) / points;
        star_area += (x * r2 * std::sin(angle2) - y * r2 * std::cos(angle2)) / 2;
    }
    star << "f";
    for (int k = 1; k <= 2 * points; ++k)
        star << (k == 5 || k == 40 ? " " + std::to_string(k) + " " : " ") << k;
    star << "\n";

    const struct {
        const char* name;
        std::string obj;
        int triangles;
        double area;
    } cases[] = {
        {"star.obj", star.str(), 2 * points - 2, star_area},
        // An L of six corners: concave, two triangles of the notch would overlap.
        {"ell.obj", "v 0 0 0\nv 2 0 0\nv 2 1 0\nv 1 1 0\nv 1 2 0\nv 0 2 0\nf 1 2 3 4 5 6\n", 4,
         3.0},
        // A bow tie: its two halves' area, the crossing aside.
        {"bowtie.obj", "v 0 0 0\nv 1 1 0\nv 1 0 0\nv 0 1 0\nf 1 2 3 4\n", 2, -1},
    };
    for (const auto& c : cases) {
        auto root = Load(Save(c.name, c.obj));
        ASSERT_TRUE(root) << c.name << errors_;
        EXPECT_EQ(errors_, "") << c.name;
        const Cover cover = CoverOf(root);
        EXPECT_EQ(cover.triangles, c.triangles) << c.name;
        if (c.area > 0) {
            EXPECT_NEAR(cover.area, c.area, 1e-4 * c.area) << c.name;
        }
        FreeEntity(root);
    }
}

} // namespace
