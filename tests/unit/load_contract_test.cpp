// Every reader fails the one way the public page promises: one line on standard
// error naming the path as given and why, none as the result (a cube for a missing
// model; VantorError for a file read as B3D that is not one), and loads of files cut
// short keep what could be read. A table of every reader and every kind of bad file,
// made here from small whole files: the committed test models and media the tests
// already make.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "fixtures_3ds.h"
#include "fixtures_b3d.h"
#include "fixtures_gltf.h"
#include "temp_path.h"
#include "vantor.h"

namespace fs = std::filesystem;

namespace {

enum class Bad { Missing, Folder, Device, Empty, CutAtHalf, HeaderOnly, WrongFormat };

const char* NameOf(Bad bad) {
    switch (bad) {
    case Bad::Missing:
        return "Missing";
    case Bad::Folder:
        return "Folder";
    case Bad::Device:
        return "Device";
    case Bad::Empty:
        return "Empty";
    case Bad::CutAtHalf:
        return "CutAtHalf";
    case Bad::HeaderOnly:
        return "HeaderOnly";
    case Bad::WrongFormat:
        break;
    }
    return "WrongFormat";
}

// What a load gives: none, something, the stand-in cube, or VantorError.
enum class Result { None, Loaded, Cube, Throws };

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ThreeDSFile() {
    using namespace fixture3ds;
    return File(TriObject("Box", VertexList(CubeVertices()) + FaceList(CubeFaces())));
}

std::string B3DFile() {
    using namespace fixtureb3d;
    const std::vector<Vertex> corners = {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}};
    return File(Node("Tri", Mesh(-1, Vrts(0, corners) + Tris(-1, {{0, 1, 2}}))));
}

std::string GltfFile() {
    fixturegltf::Document d;
    const int mesh =
        d.Mesh({{"attributes", {{"POSITION", d.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3")}}}});
    d.Node({{"name", "Tri"}, {"mesh", mesh}}, true);
    return d.Text();
}

// 16-bit mono PCM at 8 kHz: a RIFF header, a format chunk and a data chunk.
std::string WavFile(int samples) {
    auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    const std::string data(static_cast<std::size_t>(samples) * 2, '\x10');
    const std::string format =
        u16(1) + u16(1) + u32(8000) + u32(16000) + u16(2) + u16(16); // PCM, mono
    return "RIFF" + u32(static_cast<std::uint32_t>(4 + 8 + format.size() + 8 + data.size())) +
           "WAVE" + "fmt " + u32(static_cast<std::uint32_t>(format.size())) + format + "data" +
           u32(static_cast<std::uint32_t>(data.size())) + data;
}

std::string PngFile() {
    const fs::path path = TempPath("contract_source.png");
    SavePixmapPNG(CreatePixmap(16, 16, PixelFormat::RGB888), path.string());
    std::string bytes = ReadBytes(path);
    fs::remove(path);
    return bytes;
}

// One reader: the extension it is given, a whole file's bytes, how long its head
// is, how it loads, and what a file cut at half gives.
struct Reader {
    std::string name, extension;
    std::function<std::string()> whole;
    std::function<std::string(const std::string&)> header_only;
    std::function<Result(const std::string&)> load;
    Result cut_at_half = Result::None;
    Result missing = Result::None;
    Result wrong_format = Result::None;
    Result header_only_result = Result::None;
};

std::string Head(const std::string& bytes, std::size_t length) { return bytes.substr(0, length); }

Result Entity(const EntityPtr& ent) {
    if (!ent) return Result::None;
    const bool cube = ent->class_name == "Mesh" && CountChildren(ent) == 0 &&
                      std::dynamic_pointer_cast<TMesh>(ent) &&
                      CountVertices(GetSurface(std::dynamic_pointer_cast<TMesh>(ent), 1)) == 24;
    FreeEntity(ent);
    return cube ? Result::Cube : Result::Loaded;
}

template <class T> Result Something(const T& loaded) {
    return loaded ? Result::Loaded : Result::None;
}

Result Model(const std::string& path) {
    try {
        return Entity(LoadAnimMesh(path));
    } catch (const VantorError&) {
        return Result::Throws;
    }
}

std::vector<Reader> Readers() {
    const std::string media = VANTOR_MEDIA_DIR;
    const std::string models = VANTOR_TEST_MODELS;
    const auto file = [](const std::string& path) { return [path] { return ReadBytes(path); }; };
    const auto head = [](std::size_t length) {
        return [length](const std::string& bytes) { return Head(bytes, length); };
    };
    return {
        // The main chunk's header alone, its length saying so: an empty mesh.
        {"ThreeDS", ".3ds", ThreeDSFile,
         [](const std::string&) { return fixture3ds::Header(0x4D4D, 6); }, Model, Result::None,
         Result::Cube, Result::None, Result::Loaded},
        // The tag, length and version: a file with no node.
        {"B3D", ".b3d", B3DFile, [](const std::string&) { return fixtureb3d::File(""); }, Model,
         Result::None, Result::Cube, Result::Throws},
        {"Gltf", ".gltf", GltfFile,
         [](const std::string&) { return std::string(R"({"asset":{"version":"2.0"}})"); }, Model,
         Result::None, Result::Cube},
        // The 12-byte header and the JSON chunk's header.
        {"Glb", ".glb", file(models + "/character.glb"), head(20), Model, Result::None,
         Result::Cube},
        // The comments and the material library line, before any statement of geometry.
        {"Obj", ".obj", file(models + "/crate.obj"),
         [](const std::string& bytes) { return Head(bytes, bytes.find("\no ") + 1); }, Model,
         Result::None, Result::Cube},
        // The signature and the IHDR chunk.
        {"Image", ".png", PngFile, head(33),
         [](const std::string& path) { return Something(LoadImage(path)); }},
        {"AnimImage", ".png", PngFile, head(33),
         [](const std::string& path) { return Something(LoadAnimImage(path, 8, 8, 0, 4)); }},
        {"Pixmap", ".png", PngFile, head(33),
         [](const std::string& path) { return Something(LoadPixmap(path)); }},
        {"Wav", ".wav", [] { return WavFile(8000); }, head(44),
         [](const std::string& path) { return Something(LoadSound(path)); }, Result::Loaded},
        // The first page: the identification header.
        {"Music", ".ogg", file(media + "/telvar.ogg"), head(58),
         [](const std::string& path) { return Something(LoadAudioSample(path)); }, Result::Loaded},
        {"OggSound", ".ogg", file(media + "/telvar.ogg"), head(58),
         [](const std::string& path) { return Something(LoadSound(path)); }, Result::Loaded},
        // The offset table: the font's header.
        {"Font", ".ttf", file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"), head(12),
         [](const std::string& path) { return Something(LoadFont(path, 14)); }},
    };
}

void PrintTo(const Reader& reader, std::ostream* out) { *out << reader.name; }
void PrintTo(Result result, std::ostream* out) {
    static const char* const names[] = {"None", "Loaded", "Cube", "Throws"};
    *out << names[static_cast<int>(result)];
}

const std::vector<Bad> all_bad = {Bad::Missing,   Bad::Folder,     Bad::Device,     Bad::Empty,
                                  Bad::CutAtHalf, Bad::HeaderOnly, Bad::WrongFormat};

// What is no file to read is refused before any reader looks, in the same words
// for every kind of file.
std::string RefusalWords(Bad bad) {
    switch (bad) {
    case Bad::Folder:
        return "a folder, not a file";
    case Bad::Device:
        return "not a regular file";
    case Bad::Empty:
        return "empty file";
    default:
        return "";
    }
}

class LoadContractTest : public testing::TestWithParam<std::tuple<Reader, Bad>> {
  protected:
    void TearDown() override { fs::remove_all(dir_); }

    // The bad file of this kind, and what loading it must give.
    std::string Make(const Reader& reader, Bad bad, Result& expected) {
        fs::create_directories(dir_);
        const std::string path = (dir_ / ("model" + reader.extension)).string();
        expected = Result::None;
        switch (bad) {
        case Bad::Missing:
            expected = reader.missing;
            return path;
        case Bad::Folder:
            fs::create_directories(path);
            return path;
        case Bad::Device:
            return "/dev/zero";
        case Bad::Empty:
            fixture3ds::Save(path, "");
            return path;
        case Bad::CutAtHalf: {
            const std::string whole = reader.whole();
            fixture3ds::Save(path, whole.substr(0, whole.size() / 2));
            expected = reader.cut_at_half;
            return path;
        }
        case Bad::HeaderOnly:
            fixture3ds::Save(path, reader.header_only(reader.whole()));
            expected = reader.header_only_result;
            return path;
        case Bad::WrongFormat:
            fixture3ds::Save(path, "just some words, not what the name says\n");
            expected = reader.wrong_format;
            return path;
        }
        return path;
    }

    fs::path dir_ = TempPath("vantor_load_contract");
};

TEST_P(LoadContractTest, OneLineNamingThePathAndNothingBroken) {
    const auto& [reader, bad] = GetParam();
    Result expected;
    const std::string path = Make(reader, bad, expected);
    const std::string folder = CurrentDir();
    const std::size_t entities = TEntity::entity_list.size();

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const Result got = reader.load(path);
    const std::string said = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();

    EXPECT_EQ(got, expected) << said;
    if (got == Result::Throws) {
        EXPECT_EQ(said, "");
    } else if (const std::string refusal = RefusalWords(bad); !refusal.empty()) {
        EXPECT_EQ(said, path + ": " + refusal + "\n");
    } else {
        EXPECT_EQ(said.rfind(path + ": ", 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    EXPECT_EQ(CurrentDir(), folder);
    EXPECT_EQ(TEntity::entity_list.size(), entities) << "a failed load leaves no entity behind";
}

// The whole files load without a word, so a line in the table above is the fault's.
TEST(LoadContractSourcesTest, WholeFilesLoadSilently) {
    const fs::path dir = TempPath("vantor_load_contract_whole");
    fs::create_directories(dir);
    fs::copy_file(fs::path(VANTOR_TEST_MODELS) / "crate.mtl", dir / "crate.mtl");
    for (const Reader& reader : Readers()) {
        const std::string path = (dir / ("crate" + reader.extension)).string();
        fixture3ds::Save(path, reader.whole());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const Result got = reader.load(path);
        const std::string said = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(got, Result::Loaded) << reader.name;
        EXPECT_EQ(said, "") << reader.name;
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(EveryReader, LoadContractTest,
                         testing::Combine(testing::ValuesIn(Readers()), testing::ValuesIn(all_bad)),
                         [](const testing::TestParamInfo<LoadContractTest::ParamType>& info) {
                             return std::get<0>(info.param).name + "_" +
                                    NameOf(std::get<1>(info.param));
                         });

} // namespace
