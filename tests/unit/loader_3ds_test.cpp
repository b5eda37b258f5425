// The 3DS loader on files built in the test: geometry, texture coordinates,
// materials and their maps, the lines printed, files that are no 3DS file, and
// damaged files that must load what they can without reading out of bounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <tuple>

#include "fixtures_3ds.h"
#include "geometry/brush.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"
#include "geometry/texture.h"
#include "platform/filesystem.h"
#include "platform/pixmap.h"
#include "readers/byte_reader.h"
#include "readers/loader_3ds.h"
#include "vantor.h"

namespace fs = std::filesystem;
using namespace fixture3ds;

namespace {

// The loader's own lines (map and material names, counts) from the debug log, with
// the problem reports (the file's name, or ERROR, first) left out.
// The whole of standard error goes to full_log when it is given.
template <class Load>
std::string LoaderLines(const std::string& path, Load load, std::string* full_log = nullptr) {
    const bool was_enabled = DebugLogEnabled();
    EnableDebugLog(true);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    load();
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "a library writes no output";
    EnableDebugLog(was_enabled);
    if (full_log) *full_log = log;
    std::string lines;
    for (size_t at = 0, end; at < log.size(); at = end + 1) {
        end = log.find('\n', at);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(at, end - at);
        if (line.rfind(path + ":", 0) != 0 && line.rfind("ERROR:", 0) != 0) lines += line + "\n";
    }
    return lines;
}

constexpr int first_map = 0xA200;
constexpr int second_map = 0xA33A;

// Bit patterns, so that signed zeros compare as stored.
std::vector<std::uint32_t> Bits(const std::vector<float>& values) {
    std::vector<std::uint32_t> bits(values.size());
    std::memcpy(bits.data(), values.data(), values.size() * sizeof(float));
    return bits;
}

class Loader3DSTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("vantor_3ds_" + std::string(info->test_suite_name()) + "_" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "models");
        TTexture::tex_list.clear(); // textures are cached by bare file name
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes the model into dir/models and returns its path.
    std::string Model(const std::string& bytes, const std::string& name = "model.3ds") {
        const std::string path = (dir_ / "models" / name).string();
        Save(path, bytes);
        return path;
    }

    // A small image beside the models.
    void Image(const std::string& name) {
        auto pixmap = CreatePixmap(4, 4, PixelFormat::RGBA8888);
        ASSERT_TRUE(SavePixmapPNG(pixmap, (dir_ / "models" / name).string()));
    }

    // Loads the file and returns the mesh and the loader's debug lines.
    std::shared_ptr<TMesh> Load(const std::string& path, std::string* printed = nullptr,
                                std::string* errors = nullptr) {
        std::shared_ptr<TMesh> mesh;
        const std::string out = LoaderLines(
            path, [&] { mesh = T3DSLoader::Load(path); }, errors);
        if (printed) *printed = out;
        return mesh;
    }

    fs::path dir_;
};

TEST_F(Loader3DSTest, CubeWithMaskedMapBesideTheModel) {
    Image("box.png");
    const auto path =
        Model(File(Material("Box", Map(first_map, "box.png")) + CubeObject("cube", "Box")));
    // Loaded from elsewhere by a relative path: the map resolves beside the model
    // and the caller's folder comes back.
    const std::string before = CurrentDir();
    ASSERT_TRUE(ChangeDir(dir_.string()));
    std::string printed;
    auto mesh = Load("models/model.3ds", &printed);
    EXPECT_EQ(CurrentDir(), dir_.string());
    ChangeDir(before);

    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->CountSurfaces(), 1);
    auto surf = mesh->GetSurface(1);
    EXPECT_EQ(surf->CountVertices(), 8);
    EXPECT_EQ(surf->CountTriangles(), 12);
    const auto vertices = CubeVertices();
    const auto coords = CubeCoords();
    for (int v = 0; v < 8; ++v) {
        EXPECT_FLOAT_EQ(surf->VertexX(v), vertices[v][0]);
        EXPECT_FLOAT_EQ(surf->VertexY(v), vertices[v][1]);
        EXPECT_FLOAT_EQ(surf->VertexZ(v), vertices[v][2]);
        for (int set = 0; set < 2; ++set) {
            EXPECT_FLOAT_EQ(surf->VertexU(v, set), coords[v][0]) << v;
            EXPECT_FLOAT_EQ(surf->VertexV(v, set), -coords[v][1]) << v;
        }
    }
    const auto faces = CubeFaces();
    for (int t = 0; t < 12; ++t)
        for (int corner = 0; corner < 3; ++corner)
            EXPECT_EQ(surf->TriangleVertex(t, corner), faces[t][corner]);
    // Normals come from the engine's smoothing: a corner's normal points out of the cube.
    EXPECT_GT(surf->VertexNX(6), 0.0f);
    EXPECT_GT(surf->VertexNY(6), 0.0f);
    EXPECT_GT(surf->VertexNZ(6), 0.0f);

    EXPECT_EQ(surf->brush.name, "Box");
    EXPECT_FLOAT_EQ(surf->brush.red, 1.0f);
    EXPECT_FLOAT_EQ(surf->brush.green, 1.0f);
    EXPECT_FLOAT_EQ(surf->brush.blue, 1.0f);
    ASSERT_TRUE(surf->brush.tex[0]);
    EXPECT_TRUE(surf->brush.tex[0]->flags & TEX_MASKED);
    EXPECT_EQ(fs::path(surf->brush.tex[0]->file_abs), dir_ / "models" / "box.png");
    EXPECT_EQ(printed, "box.png\nBox\n" + std::to_string(surf->tris.size()) + "\n8\n");
    EXPECT_EQ(surf->tris.size(), 48u); // room for 16 triangles
}

TEST_F(Loader3DSTest, MaterialListRepaintsEverySurfaceSoFar) {
    const std::vector<Vertex> tri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const auto first = TriObject("a", VertexList(tri) + FaceList({{0, 1, 2}}));
    const auto second = TriObject("b", VertexList(CubeVertices()) +
                                           FaceList(CubeFaces(), FaceMatList("Green", 12)));
    const auto third =
        TriObject("c", VertexList(tri) + FaceList({{0, 1, 2}}, FaceMatList("Nope", 1)));
    std::string printed;
    auto mesh =
        Load(Model(File(Material("Red") + Material("Green") + first + second + third)), &printed);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->CountSurfaces(), 3);
    EXPECT_EQ(mesh->GetSurface(1)->CountVertices(), 3); // file order
    EXPECT_EQ(mesh->GetSurface(2)->CountVertices(), 8);
    EXPECT_EQ(mesh->GetSurface(1)->brush.name, "Green");
    EXPECT_EQ(mesh->GetSurface(2)->brush.name, "Green");
    // An unknown material paints nothing; the surface made before keeps its brush
    // and the new one keeps the blank brush it was made with.
    EXPECT_EQ(mesh->GetSurface(3)->brush.name, "");
    // The closing counts are those of the last surface.
    EXPECT_EQ(printed, "Green\nNope\n6\n3\n"); // room for 2 triangles
}

TEST_F(Loader3DSTest, MapsGoToTheirLayersWithTheirParameters) {
    Image("second.png");
    Image("first.png");
    const std::string parameters = MapParameter(0xA354, 2.0f) + MapParameter(0xA356, 3.0f) +
                                   MapParameter(0xA358, 0.25f) + MapParameter(0xA35A, 0.5f) +
                                   MapParameter(0xA35C, 45.0f);
    const auto materials =
        Material("OnlySecond", Map(second_map, "second.png", parameters)) +
        Material("Both", Map(first_map, "first.png") + Map(second_map, "gone.png")) +
        Material("Missing", Map(first_map, "gone.png", parameters));
    const auto path = Model(File(materials));
    auto file = TByteReader::Load(path);
    ASSERT_TRUE(file);
    T3DSLoader loader;
    std::shared_ptr<TMesh> mesh;
    const std::string printed =
        LoaderLines(path, [&] { mesh = loader.Read(path, std::move(*file)); });
    ASSERT_TRUE(mesh);
    ASSERT_EQ(loader.Brushs.size(), 3u);

    const auto& only_second = *loader.Brushs[0];
    EXPECT_FALSE(only_second.tex[0]);
    ASSERT_TRUE(only_second.tex[1]);
    EXPECT_EQ(only_second.tex[1]->v_scale, 2.0f);
    EXPECT_EQ(only_second.tex[1]->u_scale, 3.0f);
    EXPECT_EQ(only_second.tex[1]->u_pos, 0.25f);
    EXPECT_EQ(only_second.tex[1]->v_pos, 0.5f);
    EXPECT_EQ(only_second.tex[1]->angle, 45.0f);

    // A missing file still prints its name and leaves the layer empty.
    const auto& both = *loader.Brushs[1];
    ASSERT_TRUE(both.tex[0]);
    EXPECT_EQ(fs::path(both.tex[0]->file).filename(), "first.png");
    EXPECT_FALSE(both.tex[1]);
    for (const auto& texture : loader.Brushs[2]->tex)
        EXPECT_FALSE(texture);
    EXPECT_EQ(printed, "second.png\nfirst.png\ngone.png\ngone.png\n0\n0\n");
}

TEST_F(Loader3DSTest, ChunksAfterTheEditorDataAreSkipped) {
    // Keyframe data whose payload would add a surface if it were walked into.
    const std::string keyframes =
        Chunk(0xB000, Chunk(0x4100, VertexList(CubeVertices())) + Chunk(0xB008, U32(0) + U32(100)));
    auto mesh = Load(Model(File(CubeObject("cube", "None"), keyframes)));
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->CountSurfaces(), 1);
    EXPECT_EQ(mesh->GetSurface(1)->CountVertices(), 8);
}

TEST_F(Loader3DSTest, VerticesWithoutMappingCoordinatesKeepZero) {
    const std::vector<TexCoord> coords = {{0.5f, 0.25f}, {0.75f, 1.0f}};
    auto mesh = Load(Model(File(TriObject("cube", VertexList(CubeVertices()) + MapCoords(coords) +
                                                      FaceList(CubeFaces())))));
    ASSERT_TRUE(mesh);
    auto surf = mesh->GetSurface(1);
    EXPECT_FLOAT_EQ(surf->VertexV(1, 1), -1.0f);
    for (int v = 2; v < 8; ++v)
        for (int set = 0; set < 2; ++set) {
            EXPECT_EQ(surf->VertexU(v, set), 0.0f);
            EXPECT_EQ(surf->VertexV(v, set), 0.0f);
        }
}

// LoadMesh keeps the surfaces the loader made instead of copying them into the new
// mesh: they must be what the copy gives, bit for bit. Moving by the model's
// matrix turns the stored -0 of every z = 0 into +0, so that step must stay.
TEST_F(Loader3DSTest, LoadMeshGivesWhatCollapsingGives) {
    Image("box.png");
    const std::vector<Vertex> triangle = {{-0.0f, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const auto path =
        Model(File(Material("Box", Map(first_map, "box.png")) + CubeObject("a", "Box") +
                   TriObject("b", VertexList(triangle) + FaceList({{0, 1, 2}}))));
    ::testing::internal::CaptureStdout();
    auto mesh = TMesh::LoadMesh(path);
    auto collapsed = T3DSLoader::Load(path)->CollapseAnimMesh();
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->child_list.empty());
    EXPECT_EQ(mesh->CountVertices(), 11);
    EXPECT_EQ(mesh->CountTriangles(), 13);
    ASSERT_EQ(mesh->CountSurfaces(), collapsed->CountSurfaces());
    for (int i = 1; i <= mesh->CountSurfaces(); ++i) {
        SCOPED_TRACE(i);
        const TSurface& kept = *mesh->GetSurface(i);
        const TSurface& copy = *collapsed->GetSurface(i);
        EXPECT_EQ(Bits(kept.vert_coords), Bits(copy.vert_coords));
        EXPECT_EQ(Bits(kept.vert_norm), Bits(copy.vert_norm));
        EXPECT_EQ(Bits(kept.vert_col), Bits(copy.vert_col));
        EXPECT_EQ(Bits(kept.vert_tex_coords0), Bits(copy.vert_tex_coords0));
        EXPECT_EQ(Bits(kept.vert_tex_coords1), Bits(copy.vert_tex_coords1));
        EXPECT_EQ(kept.tris, copy.tris);
        EXPECT_EQ(std::tie(kept.no_verts, kept.no_tris, kept.vert_array_size, kept.tri_array_size,
                           kept.vmin, kept.vmax, kept.reset_vbo),
                  std::tie(copy.no_verts, copy.no_tris, copy.vert_array_size, copy.tri_array_size,
                           copy.vmin, copy.vmax, copy.reset_vbo));
        EXPECT_EQ(kept.brush.name, copy.brush.name);
        EXPECT_EQ(TBrush::CompareBrushes(kept.brush, copy.brush), 1);
    }
    EXPECT_EQ(Bits(mesh->GetSurface(2)->vert_coords)[2], 0u); // +0, not -0
}

TEST_F(Loader3DSTest, FilesThatAreNo3DSFile) {
    const std::string good = File(CubeObject("cube", "x"));
    std::string wrong_id = good;
    wrong_id[0] = 0x4C;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"main chunk one byte short", Header(0x4D4D, good.size() - 1) + good.substr(6)},
        {"bytes appended", good + '\0'},
        {"other first chunk", wrong_id},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        std::string printed;
        EXPECT_FALSE(Load(Model(c.bytes), &printed)) << c.name;
        EXPECT_EQ(printed, "No 3DS File\n") << c.name;
    }
    std::string printed;
    EXPECT_FALSE(Load((dir_ / "nowhere.3ds").string(), &printed));
    EXPECT_EQ(printed, "");
}

// Damaged files: each loads whatever it can, every triangle kept names vertices its
// surface has, and a damage found is reported on standard error with the file's
// name. They run under the sanitizers too.
TEST_F(Loader3DSTest, DamagedFilesLoadWhatTheyCan) {
    const auto cube = VertexList(CubeVertices());
    const auto faces = FaceList(CubeFaces());
    const std::string cube_mesh = cube + faces;
    // The cube's vertex list claiming 1000 vertices, and its face list 60000 faces.
    const std::string many_vertices = cube.substr(0, 6) + U16(1000) + cube.substr(8);
    const std::string many_faces = faces.substr(0, 6) + U16(60000) + faces.substr(8);
    const std::string flags = U16(0);
    struct Case {
        const char* name;
        std::string editor; // chunks inside the editor data
        int surfaces, vertices, triangles;
        bool reported;
    };
    const Case cases[] = {
        {"vertex count beyond the data", TriObject("o", many_vertices + faces), 1, 8, 12, true},
        {"face count beyond the data", TriObject("o", cube + many_faces), 1, 8, 12, true},
        {"vertex index beyond the vertex list",
         TriObject("o", cube + FaceList({{0, 1, 2}, {0, 8, 1}, {65535, 0, 1}})), 1, 8, 1, true},
        {"faces before any vertex", TriObject("o", FaceList(CubeFaces()) + cube), 1, 8, 0, true},
        {"lists before any triangle mesh",
         cube + faces + MapCoords(CubeCoords()) + FaceMatList("m", 1) + TriObject("o", cube), 1, 8,
         0, true},
        {"more mapping coordinates than vertices",
         TriObject("o", VertexList({{0, 0, 0}}) + MapCoords(CubeCoords())), 1, 1, 0, false},
        {"material parts before any material or map",
         MapParameter(0xA356, 2) + Chunk(0xA000, CStr("m")) + Chunk(0xA300, CStr("y.png")) +
             Map(first_map, "x.png", MapParameter(0xA354, 2)) + TriObject("o", cube_mesh),
         1, 8, 12, true},
        {"zero chunk length ends its parent",
         TriObject("o", cube + Header(0x4150, 0) + faces) + TriObject("p", cube_mesh), 2, 16, 12,
         true},
        {"tiny chunk length", TriObject("o", cube + Header(0x4150, 3) + faces), 1, 8, 0, true},
        {"length beyond the file", TriObject("o", cube + Header(0x4120, 0xFFFFFFF0) + U16(1)), 1, 8,
         0, true},
        {"vertex list running past its parent",
         Chunk(0x4000, CStr("o") + Chunk(0x4100, Header(0x4110, 1000) + U16(1) + F32(1) + F32(2) +
                                                     F32(3))) +
             TriObject("p", cube_mesh),
         2, 9, 12, true},
        {"string without its end", Chunk(0x4000, "no end") + TriObject("p", cube_mesh), 1, 8, 12,
         false},
        {"file ending inside a string", Material("m") + Header(0xA000, 100) + "abc", 0, 0, 0, true},
        {"empty editor data", "", 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = CurrentDir();
        const std::string path = Model(File(c.editor));
        std::string printed, reported;
        auto mesh = Load(path, &printed, &reported);
        EXPECT_EQ(reported.find(path + ": damaged 3DS file") != std::string::npos, c.reported)
            << reported;
        EXPECT_EQ(CurrentDir(), before);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->CountSurfaces(), c.surfaces);
        EXPECT_EQ(mesh->CountVertices(), c.vertices);
        EXPECT_EQ(mesh->CountTriangles(), c.triangles);
        for (int s = 1; s <= mesh->CountSurfaces(); ++s)
            EXPECT_TRUE(mesh->GetSurface(s)->TrianglesInRange());
        if (c.surfaces == 0) {
            EXPECT_EQ(printed, "0\n0\n");
        }
    }
}

// Every prefix of a good file (its main length patched to match), and the file
// with each byte in turn set to 0xFF: no load may crash, hang or read outside.
TEST_F(Loader3DSTest, TruncatedAndCorruptedFilesLoad) {
    const std::string good =
        File(Material("Box", Map(first_map, "none.png", MapParameter(0xA354, 2))) +
             CubeObject("cube", "Box"));
    ::testing::internal::CaptureStdout();
    for (std::size_t size = 6; size < good.size(); ++size) {
        // A new file each time: rewriting one file makes every close wait for the disk.
        const auto path = Model(Header(0x4D4D, size) + good.substr(6, size - 6),
                                "cut" + std::to_string(size) + ".3ds");
        auto mesh = T3DSLoader::Load(path);
        ASSERT_TRUE(mesh);
        for (int s = 1; s <= mesh->CountSurfaces(); ++s)
            ASSERT_TRUE(mesh->GetSurface(s)->TrianglesInRange()) << size;
        mesh->FreeEntity();
    }
    for (std::size_t at = 6; at < good.size(); ++at) {
        std::string bytes = good;
        bytes[at] = '\xFF';
        const auto path = Model(bytes, "flip" + std::to_string(at) + ".3ds");
        auto mesh = T3DSLoader::Load(path);
        ASSERT_TRUE(mesh);
        for (int s = 1; s <= mesh->CountSurfaces(); ++s)
            ASSERT_TRUE(mesh->GetSurface(s)->TrianglesInRange()) << at;
        mesh->FreeEntity();
    }
    ::testing::internal::GetCapturedStdout();
}

// Each reader on its own chunk; an id it does not decode is skipped whole.
TEST_F(Loader3DSTest, ColourAndPercentageChunks) {
    const std::string other = Chunk(0x0020, "other");
    struct Case {
        std::string chunk;
        bool colour;
        std::array<float, 3> rgb; // -1: left untouched
        float percent;
    };
    const Case cases[] = {
        {Chunk(0x0010, F32(0.5f) + F32(0.25f) + F32(2.0f)), true, {0.5f, 0.25f, 2.0f}, 0},
        {Chunk(0x0013, F32(1.0f) + F32(0.0f) + F32(0.75f)), true, {1.0f, 0.0f, 0.75f}, 0},
        {Chunk(0x0011, std::string{'\xFF', '\x33', '\0'}), true, {1.0f, 0.2f, 0.0f}, 0},
        {Chunk(0x0012, std::string{'\0', '\x66', '\xFF'}), true, {0.0f, 0.4f, 1.0f}, 0},
        {other, true, {-1, -1, -1}, 0},
        {Chunk(0x0030, U16(40)), false, {}, 0.4f},
        {Chunk(0x0031, F32(12.5f)), false, {}, 0.125f},
        {other, false, {}, 0.0f},
    };
    for (const auto& c : cases) {
        T3DSLoader loader;
        // A marker chunk after each case shows where the reader left off.
        auto file = TByteReader::Load(Model(c.chunk + Header(0x1234, 6)));
        ASSERT_TRUE(file);
        loader.Stream = std::move(*file);
        loader.ReadChunk();
        if (c.colour) {
            std::array<float, 3> rgb = {-1, -1, -1};
            loader.ReadRGB(loader.ChunkID, rgb[0], rgb[1], rgb[2]);
            for (int i = 0; i < 3; ++i)
                EXPECT_FLOAT_EQ(rgb[i], c.rgb[i]);
        } else {
            EXPECT_FLOAT_EQ(loader.ReadPercent(loader.ChunkID), c.percent);
        }
        loader.ReadChunk();
        EXPECT_EQ(loader.ChunkID, 0x1234);
    }
}

} // namespace
