// Choosing the model reader: by the file's first bytes before its name, the
// stand-in cube for a missing file, and the line each problem leaves on
// standard error.
#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures_3ds.h"
#include "geometry/mesh.h"
#include "models/model_reader.h"
#include "temp_path.h"
#include "vantor.h"
#include "world_fixture.h"

namespace fs = std::filesystem;

namespace {

class ModelReaderTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        dir_ = TempPath("vantor_model_reader");
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        WorldTest::TearDown();
    }

    std::string Save(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        fixture3ds::Save(path, bytes);
        return path;
    }

    // Loads with LoadAnimMesh and keeps what went to standard error.
    EntityPtr Load(const std::string& path, std::string& errors) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        auto loaded = LoadAnimMesh(path);
        errors = ::testing::internal::GetCapturedStderr();
        ::testing::internal::GetCapturedStdout();
        return loaded;
    }

    fs::path dir_;
};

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
        {"short.3ds", "M", TModelReader::Format::ThreeDS},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TModelReader::ChooseFormat(Save(c.name, c.bytes)), c.format) << c.name;
}

TEST_F(ModelReaderTest, A3DSFileWithAnUpperCaseNameLoadsAs3DS) {
    std::string errors;
    auto mesh = std::dynamic_pointer_cast<TMesh>(Load(Save("cube.3DS", Cube3DS()), errors));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->CountVertices(), 8);
    EXPECT_EQ(mesh->CountTriangles(), 12);
    EXPECT_EQ(errors, "");
}

TEST_F(ModelReaderTest, AMissingFileIsAStandInCubeAndOneLine) {
    const std::string path = (dir_ / "nowhere.b3d").string();
    std::string errors;
    auto mesh = std::dynamic_pointer_cast<TMesh>(Load(path, errors));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->CountVertices(), 24);
    EXPECT_EQ(mesh->GetParent(), nullptr);
    EXPECT_EQ(errors, path + ": file not found, a cube stands in for it\n");

    ::testing::internal::CaptureStderr();
    auto collapsed = LoadMesh(path);
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(collapsed);
    EXPECT_EQ(MeshWidth(collapsed), 2.0f);
}

TEST_F(ModelReaderTest, AnUnreadable3DSFileIsNoneAndOneLine) {
    const std::string path = Save("broken.3ds", "not a model at all");
    std::string errors;
    EXPECT_EQ(Load(path, errors), nullptr);
    EXPECT_EQ(errors, path + ": not a 3DS file\n");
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
    bytes.replace(2, 4, fixture3ds::U32(static_cast<uint32_t>(bytes.size())));
    const std::string path = Save("cut.3ds", bytes);
    std::string errors;
    EXPECT_TRUE(Load(path, errors));
    EXPECT_EQ(errors, path + ": damaged 3DS file, loaded what could be read\n");
}

TEST_F(ModelReaderTest, CutFilesAndMissingTexturesAreNamedOnStandardError) {
    using namespace fixture3ds;
    std::string cut = Cube3DS();
    cut.resize(cut.size() / 2); // the header still gives the whole length
    const std::string cut_path = Save("half.3ds", cut);
    std::string errors;
    EXPECT_EQ(Load(cut_path, errors), nullptr);
    EXPECT_EQ(errors, cut_path + ": 3DS file cut short: " + std::to_string(cut.size()) +
                          " of its " + std::to_string(Cube3DS().size()) + " bytes\n");

    const std::string bare_path =
        Save("bare.3ds", File(Material("Skin", Map(0xA200, "gone.png")) + CubeObject("c", "Skin")));
    EXPECT_TRUE(Load(bare_path, errors));
    EXPECT_EQ(errors, bare_path + ": texture not found: gone.png\n");
}

} // namespace
