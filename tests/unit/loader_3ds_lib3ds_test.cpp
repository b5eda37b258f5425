// The 3DS loader against lib3ds, an independent reader: on the test's own files,
// on the generated media models and on files written by another tool (assimp),
// both must find the same objects (vertices, faces, texture coordinates) and the
// same materials with the same maps.
#include <gtest/gtest.h>

#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fixtures_3ds.h"
#include "geometry/brush.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"
#include "geometry/texture.h"
#include "platform/pixmap.h"
#include "readers/loader_3ds.h"
#include "vantor.h"

namespace fs = std::filesystem;
using namespace fixture3ds;

namespace {

// One triangle-mesh object as both readers see it; the v coordinate as stored.
struct ObjectSeen {
    // x, y, z per vertex, flattened in vertex order.
    std::vector<float> positions;
    std::vector<float> coords; // u, v per vertex; vertices without an entry give 0, 0
    std::vector<int> corners;  // three per face, in file order
    // The defaulted comparison orders by positions, then coordinates, then corners, which gives
    // Sort a total order and also supplies ==.
    auto operator<=>(const ObjectSeen&) const = default;
};

struct MaterialSeen {
    std::string name;
    // Empty when the material has no such map or the file is not next to the model.
    std::string first_map, second_map; // as named in the file, when the file exists
    auto operator<=>(const MaterialSeen&) const = default;
};

// Sorted, since lib3ds orders objects by name and the loader by file order.
struct Model {
    std::vector<ObjectSeen> objects;
    std::vector<MaterialSeen> materials;
};

// Sorting both sides puts matching objects and materials at the same positions regardless of each
// reader's order.
void Sort(Model& model) {
    std::sort(model.objects.begin(), model.objects.end());
    std::sort(model.materials.begin(), model.materials.end());
}

// Map names count only when the file lies beside the model, since the loader
// loads nothing for the others.
std::string MapBeside(const fs::path& model, const char* name) {
    // An empty name stays empty without touching the file system.
    return name[0] != '\0' && fs::exists(model.parent_path() / name) ? name : "";
}

Model ReadWithLib3ds(const fs::path& path) {
    Model model;
    Lib3dsFile* file = lib3ds_file_load(path.string().c_str());
    // A file lib3ds cannot read gives an empty model, and ExpectSameAsLib3ds then fails its
    // non-empty assertion.
    if (!file) return model;
    for (Lib3dsMesh* mesh = file->meshes; mesh; mesh = mesh->next) {
        ObjectSeen object;
        // Zero-filled first, so vertices beyond the texel list read as 0, 0, the same as the
        // loader's defaults.
        object.coords.assign(2 * mesh->points, 0.0f);
        for (unsigned i = 0; i < mesh->points; ++i)
            object.positions.insert(object.positions.end(), mesh->pointL[i].pos,
                                    mesh->pointL[i].pos + 3);
        // Texels beyond the point count are ignored.
        for (unsigned i = 0; i < mesh->texels && i < mesh->points; ++i) {
            object.coords[2 * i] = mesh->texelL[i][0];
            object.coords[2 * i + 1] = mesh->texelL[i][1];
        }
        for (unsigned i = 0; i < mesh->faces; ++i)
            object.corners.insert(object.corners.end(), mesh->faceL[i].points,
                                  mesh->faceL[i].points + 3);
        model.objects.push_back(object);
    }
    for (Lib3dsMaterial* material = file->materials; material; material = material->next)
        model.materials.push_back({material->name, MapBeside(path, material->texture1_map.name),
                                   MapBeside(path, material->texture2_map.name)});
    // Freed before sorting; every value needed has already been copied into model.
    lib3ds_file_free(file);
    Sort(model);
    return model;
}

// Compares by bare file name, since the loader's texture file may carry a directory.
std::string MapName(const TBrush& brush, int layer) {
    return brush.tex[layer] ? fs::path(brush.tex[layer]->file).filename().string() : "";
}

Model ReadWithLoader(const fs::path& path) {
    Model model;
    auto file = TByteReader::Load(path.string());
    if (!file) return model;
    T3DSLoader loader;
    ::testing::internal::CaptureStdout();
    auto mesh = loader.Read(path.string(), std::move(*file));
    ::testing::internal::GetCapturedStdout();
    if (!mesh) return model;
    // Each surface is taken as one object, so the loader must give one surface per lib3ds mesh.
    for (const auto& surf : *mesh->surf_list) {
        ObjectSeen object;
        for (int v = 0; v < surf->no_verts; ++v) {
            object.positions.insert(object.positions.end(),
                                    {surf->VertexX(v), surf->VertexY(v), surf->VertexZ(v)});
            // The loader's v is negated here to get back the value stored in the file, which is
            // what lib3ds reports.
            object.coords.insert(object.coords.end(), {surf->VertexU(v), -surf->VertexV(v)});
        }
        for (int t = 0; t < surf->no_tris; ++t)
            for (int corner = 0; corner < 3; ++corner)
                object.corners.push_back(surf->TriangleVertex(t, corner));
        model.objects.push_back(object);
    }
    // The loader's brushes stand for the file's materials.
    for (const auto& brush : loader.Brushs)
        model.materials.push_back({brush->name, MapName(*brush, 0), MapName(*brush, 1)});
    Sort(model);
    return model;
}

void ExpectSameAsLib3ds(const fs::path& path) {
    SCOPED_TRACE(path.string());
    const Model reference = ReadWithLib3ds(path);
    const Model loaded = ReadWithLoader(path);
    // Rules out two empty models agreeing by accident.
    ASSERT_FALSE(reference.objects.empty() && reference.materials.empty());
    ASSERT_EQ(loaded.objects.size(), reference.objects.size());
    for (std::size_t i = 0; i < reference.objects.size(); ++i) {
        // Sizes are checked separately, so a mismatch reports the counts before the whole-object
        // comparison fails.
        EXPECT_EQ(loaded.objects[i].positions.size(), reference.objects[i].positions.size());
        EXPECT_EQ(loaded.objects[i].corners.size(), reference.objects[i].corners.size());
        EXPECT_TRUE(loaded.objects[i] == reference.objects[i]) << "object " << i;
    }
    EXPECT_TRUE(loaded.materials == reference.materials);
    // Repeats the name check pair by pair, so a differing material is named in the failure.
    for (std::size_t i = 0; i < std::min(loaded.materials.size(), reference.materials.size()); ++i)
        EXPECT_EQ(loaded.materials[i].name, reference.materials[i].name);
}

class Loader3DSReferenceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A directory per test name, cleared first in case an earlier run left files behind.
        dir_ = fs::temp_directory_path() /
               ("vantor_3ds_reference_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Clears the cache so a texture cached by an earlier test cannot satisfy a load here.
        TTexture::tex_list.clear(); // textures are cached by bare file name
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Image(const std::string& name) {
        // A 2 x 2 image is enough for the map to exist beside the model.
        ASSERT_TRUE(
            SavePixmapPNG(CreatePixmap(2, 2, PixelFormat::RGBA8888), (dir_ / name).string()));
    }

    fs::path dir_;
};

TEST_F(Loader3DSReferenceTest, TestFilesReadAlike) {
    Image("box.png");
    const std::vector<Vertex> tri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // A textured cube; two materials with maps under two different chunk ids plus a triangle with
    // one texture coordinate for three vertices; and a cube naming an undefined material followed
    // by a chunk outside the objects.
    const std::string files[] = {
        File(Material("Box", Map(0xA200, "box.png")) + CubeObject("cube", "Box")),
        File(Material("Red") + Material("Green", Map(0xA33A, "box.png")) +
             TriObject("a", VertexList(tri) + MapCoords({{0.5f, 0.25f}}) + FaceList({{0, 1, 2}})) +
             CubeObject("b", "Green")),
        File(CubeObject("cube", "x"), Chunk(0xB000, Chunk(0xB00A, U16(5) + CStr("kf")))),
    };
    // Each case gets its own file name.
    int n = 0;
    for (const auto& bytes : files) {
        const fs::path path = dir_ / ("file" + std::to_string(n++) + ".3ds");
        Save(path.string(), bytes);
        ExpectSameAsLib3ds(path);
    }
}

TEST_F(Loader3DSReferenceTest, GeneratedMediaReadAlike) {
    const fs::path media = VANTOR_MEDIA_DIR;
    int found = 0;
    for (const char* name :
         {"nave2.3ds", "bola2.3ds", "cubo4.3ds", "suelo.3ds", "baldosa3.3ds", "shadow.3ds"}) {
        // Only models present in the media folder are compared; the test is skipped if none are.
        if (!fs::exists(media / name)) continue;
        ++found;
        ExpectSameAsLib3ds(media / name);
    }
    if (found == 0) GTEST_SKIP() << "no generated media in " << media;
}

// assimp writes 3DS files its own way (its own chunk order and vertex splitting).
TEST_F(Loader3DSReferenceTest, FilesWrittenByAssimpReadAlike) {
    // Skipped when no assimp command is on the path.
    if (std::system("command -v assimp >/dev/null 2>&1") != 0) GTEST_SKIP() << "no assimp";
    // Two materials, and only Stone has a map; stone.png is created beside the model so that map
    // counts.
    std::ofstream(dir_ / "model.mtl") << "newmtl Stone\nKd 0.5 0.5 0.5\nmap_Kd stone.png\n"
                                         "newmtl Plain\nKd 1 0 0\n";
    Image("stone.png");
    std::ofstream(dir_ / "model.obj") << "mtllib model.mtl\n"
                                         "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\n"
                                         "v -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
                                         "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                                         "o Block\nusemtl Stone\n"
                                         "f 1/1 2/2 3/3 4/4\nf 5/1 8/4 7/3 6/2\n"
                                         "f 1/1 5/2 6/3 2/4\nf 4/1 3/2 7/3 8/4\n"
                                         "o Wedge\nusemtl Plain\n"
                                         "f 1 4 8\nf 2 6 7\n";
    const fs::path out = dir_ / "model.3ds";
    // Paths are single-quoted for the shell, and assimp's output is discarded.
    const std::string command = "assimp export '" + (dir_ / "model.obj").string() + "' '" +
                                out.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ExpectSameAsLib3ds(out);

    ::testing::internal::CaptureStdout();
    auto mesh = T3DSLoader::Load(out.string());
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(mesh);
    // Block's four quads split into 8 triangles, plus Wedge's 2, make 10.
    EXPECT_EQ(mesh->CountTriangles(), 10); // four quads split in two, and two triangles
}

} // namespace
