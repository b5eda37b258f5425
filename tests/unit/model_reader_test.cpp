// Choosing the model reader: by the file's first bytes before its name, the
// stand-in cube for a missing file, and the line each problem leaves on
// standard error.
#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures_3ds.h"
#include "geometry/mesh.h"
#include "model_folder_test.h"
#include "readers/model_reader.h"
#include "vantor.h"

namespace fs = std::filesystem;

namespace {

using ModelReaderTest = ModelFolderTest;

// A 3DS file with one object holding the cube's vertex and face lists, built with the fixture
// helpers.
std::string Cube3DS() {
    using namespace fixture3ds;
    return File(TriObject("cube", VertexList(CubeVertices()) + FaceList(CubeFaces())));
}

TEST_F(ModelReaderTest, FirstBytesChooseTheReaderBeforeTheName) {
    struct Case {
        std::string name, bytes;
        TModelReader::Format format;
    };
    const Case cases[] = {
        {"upper.3DS", Cube3DS(), TModelReader::Format::ThreeDS},
        {"named.b3d", Cube3DS(), TModelReader::Format::ThreeDS},
        {"tagged.3ds", "BB3D" + std::string(8, '\0'), TModelReader::Format::B3D},
        {"unknown.3ds", "????????", TModelReader::Format::ThreeDS},
        {"unknown.x", "????????", TModelReader::Format::B3D},
        {"unknown.obj", "????????", TModelReader::Format::OBJ},
        {"short.3ds", "M", TModelReader::Format::ThreeDS},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TModelReader::ChooseFormat(Save(c.name, c.bytes)), c.format) << c.name;
}

TEST_F(ModelReaderTest, A3DSFileWithAnUpperCaseNameLoadsAs3DS) {
    // Loads with no error text: 8 vertices and 12 triangles.
    auto mesh = Load(Save("cube.3DS", Cube3DS()));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->CountVertices(), 8);
    EXPECT_EQ(mesh->CountTriangles(), 12);
    EXPECT_EQ(errors_, "");
}

TEST_F(ModelReaderTest, AMissingFileIsAStandInCubeAndOneLine) {
    // Never saved, so no such file exists.
    const std::string path = (dir_ / "nowhere.b3d").string();
    auto mesh = Load(path);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->CountVertices(), 24);
    EXPECT_EQ(mesh->GetParent(), nullptr);
    EXPECT_EQ(errors_, path + ": file not found, a cube stands in for it\n");

    ::testing::internal::CaptureStderr();
    // LoadMesh on the same missing path also gives a cube of width 2; its error text is captured
    // and dropped.
    auto collapsed = LoadMesh(path);
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(collapsed);
    EXPECT_EQ(MeshWidth(collapsed), 2.0f);
}

TEST_F(ModelReaderTest, AnUnreadable3DSFileIsNoneAndOneLine) {
    // Bytes that are not 3DS give null from both loaders and leave no entity behind.
    const std::string path = Save("broken.3ds", "not a model at all");
    EXPECT_EQ(Load(path), nullptr);
    EXPECT_EQ(errors_, path + ": not a 3DS file\n");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LoadMesh(path), nullptr);
    ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(TEntity::entity_list.empty());
}

TEST_F(ModelReaderTest, ADamaged3DSFileSaysSoOnStandardError) {
    std::string bytes = Cube3DS();
    bytes.resize(bytes.size() - 10); // the face list cut short
    // Rewrites bytes 2 to 5, the header's length, to the shortened size. The file then looks whole
    // but its face list is short, so it loads with a "damaged" line.
    bytes.replace(2, 4, fixture3ds::U32(static_cast<uint32_t>(bytes.size())));
    const std::string path = Save("cut.3ds", bytes);
    EXPECT_TRUE(Load(path));
    EXPECT_EQ(errors_, path + ": damaged 3DS file, loaded what could be read\n");
}

TEST_F(ModelReaderTest, CutFilesAndMissingTexturesAreNamedOnStandardError) {
    using namespace fixture3ds;
    std::string cut = Cube3DS();
    // The header is left unchanged, so the reader finds fewer bytes than it claims, loads nothing
    // and reports both sizes.
    cut.resize(cut.size() / 2); // the header still gives the whole length
    const std::string cut_path = Save("half.3ds", cut);
    EXPECT_EQ(Load(cut_path), nullptr);
    EXPECT_EQ(errors_, cut_path + ": 3DS file cut short: " + std::to_string(cut.size()) +
                           " of its " + std::to_string(Cube3DS().size()) + " bytes\n");

    const std::string bare_path =
        Save("bare.3ds", File(Material("Skin", Map(0xA200, "gone.png")) + CubeObject("c", "Skin")));
    EXPECT_TRUE(Load(bare_path));
    EXPECT_EQ(errors_, bare_path + ": texture not found: gone.png\n");
}

} // namespace
