// The OBJ reader: objects as named children, a surface per material with the
// material file's colours, texture coordinates turned to the engine's v, and
// missing companions reported in one line while the geometry loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

} // namespace
