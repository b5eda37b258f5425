// Loads that fail say so: a result of none and one line on standard error that
// names the file or the call. No display is open in these tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "geometry/mesh.h"
#include "geometry/texture.h"
#include "temp_path.h"
#include "vantor.h"

namespace fs = std::filesystem;

namespace {

// One failing load, with the exact standard-error text it must produce.
struct Failure {
    const char* what;
    std::function<bool()> load; // true when the load returned something
    std::string line;           // what standard error says
};

// The texture loads fail because no display is open; the sound loads fail on a missing path and on
// a file of plain text.
TEST(LoadErrorsTest, EachFailedLoadIsNoneAndOneLine) {
    const fs::path dir = TempPath("vantor_load_errors");
    fs::create_directories(dir);
    const std::string text = (dir / "notes.wav").string();
    std::ofstream(text) << "just some words";
    // This path is never created.
    const std::string missing = (dir / "missing.ogg").string();

    const std::vector<Failure> failures = {
        {"texture before the display", [] { return LoadTexture("wall.png") != nullptr; },
         "LoadTexture before Graphics3D: wall.png\n"},
        {"animated texture before the display",
         [] { return LoadAnimTexture("walk.png", 1, 8, 8, 0, 4) != nullptr; },
         "LoadAnimTexture before Graphics3D: walk.png\n"},
        {"sound that is not there", [&] { return LoadSound(missing) != nullptr; },
         missing + ": file not found\n"},
        {"sound of another kind", [&] { return LoadSound(text) != nullptr; },
         text + ": not a WAV or Ogg Vorbis file\n"},
    };
    // Both streams are captured for each failure, so each load must write exactly its own line to
    // standard error and nothing to standard output.
    for (const Failure& failure : failures) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(failure.load()) << failure.what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), failure.line) << failure.what;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << failure.what;
    }
    fs::remove_all(dir);
}

// Textures are uploaded as they load, so a load before Graphics3D keeps what needs
// no display (a model's geometry, a brush, a sprite) and leaves the textures out,
// with one line naming the file; the cache keeps none of them for later loads.
TEST(LoadErrorsTest, LoadsBeforeTheDisplayLeaveTheirTexturesOut) {
    // Builds a PNG, a material file naming it, one textured OBJ triangle and one plain OBJ
    // triangle.
    const fs::path dir = TempPath("vantor_before_display");
    fs::create_directories(dir);
    const std::string image = (dir / "wall.png").string();
    SavePixmapPNG(CreatePixmap(4, 4, PixelFormat::RGB888), image);
    std::ofstream(dir / "wall.mtl") << "newmtl wall\nmap_Kd wall.png\n";
    // Three vertices and three texture coordinates: a single triangle.
    const std::string quad = "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\n";
    const std::string textured = (dir / "textured.obj").string();
    std::ofstream(textured) << "mtllib wall.mtl\n" << quad << "usemtl wall\nf 1/1 2/2 3/3\n";
    const std::string plain = (dir / "plain.obj").string();
    std::ofstream(plain) << quad << "f 1 2 3\n";

    // Every texture layer and vertex under an entity.
    std::function<int(const EntityPtr&)> textures = [&](const EntityPtr& ent) {
        // Counts textures set on the entity's own brush, then each surface brush's texture, with
        // surfaces and children numbered from 1, then recurses into the children.
        int count = static_cast<int>(std::count_if(ent->brush.tex.begin(), ent->brush.tex.end(),
                                                   [](const auto& t) { return t != nullptr; }));
        if (auto mesh = std::dynamic_pointer_cast<TMesh>(ent))
            for (int s = 1; s <= CountSurfaces(mesh); ++s)
                count += GetBrushTexture(GetSurfaceBrush(GetSurface(mesh, s))) ? 1 : 0;
        for (int c = 1; c <= CountChildren(ent); ++c)
            count += textures(GetChild(ent, c));
        return count;
    };
    std::function<int(const EntityPtr&)> vertices = [&](const EntityPtr& ent) {
        auto mesh = std::dynamic_pointer_cast<TMesh>(ent);
        int count = mesh ? mesh->CountVertices() : 0;
        for (int c = 1; c <= CountChildren(ent); ++c)
            count += vertices(GetChild(ent, c));
        return count;
    };

    struct Case {
        const char* what;
        std::function<EntityPtr()> load;
        int vertices;
        std::string line;
    };
    // The OBJ triangle keeps its 3 vertices; the sprite is checked for 4. The untextured model
    // must print nothing.
    const std::vector<Case> cases = {
        {"LoadMesh", [&] { return LoadMesh(textured); }, 3,
         "LoadMesh before Graphics3D: " + textured + ": loaded without its textures\n"},
        {"LoadAnimMesh", [&] { return LoadAnimMesh(textured); }, 3,
         "LoadAnimMesh before Graphics3D: " + textured + ": loaded without its textures\n"},
        {"a model without textures", [&] { return LoadAnimMesh(plain); }, 3, ""},
        {"LoadSprite", [&] { return LoadSprite(image); }, 4,
         "LoadSprite before Graphics3D: " + image + "\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EntityPtr loaded = c.load();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line) << c.what;
        // The line is checked before this assertion, so a wrong message is still reported when
        // nothing loaded.
        ASSERT_TRUE(loaded) << c.what;
        EXPECT_EQ(vertices(loaded), c.vertices) << c.what;
        EXPECT_EQ(textures(loaded), 0) << c.what;
        // The texture cache must hold no entry for wall.png, so a later load after the display
        // opens will not reuse a failed one.
        EXPECT_TRUE(std::none_of(
            TTexture::tex_list.begin(), TTexture::tex_list.end(),
            [](const auto& t) { return t->file.find("wall.png") != std::string::npos; }))
            << c.what << ": nothing cached";
        // Frees each entity so the next case starts from the same entity state.
        FreeEntity(loaded);
    }

    testing::internal::CaptureStderr();
    // A brush still loads, but without its texture.
    BrushPtr brush = LoadBrush(image);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "LoadBrush before Graphics3D: " + image + "\n");
    ASSERT_TRUE(brush);
    EXPECT_EQ(GetBrushTexture(brush), nullptr);
    fs::remove_all(dir);
}

// A music file cut short decodes to what is there, and says it was cut.
TEST(LoadErrorsTest, ACutOggFileSaysItIsCutShort) {
    const std::string whole = std::string(VANTOR_MEDIA_DIR) + "/telvar.ogg";
    const fs::path cut = TempPath("vantor_cut.ogg");
    fs::copy_file(whole, cut, fs::copy_options::overwrite_existing);
    // Keeps the first third of the file.
    fs::resize_file(cut, fs::file_size(whole) / 3);

    testing::internal::CaptureStderr();
    // The whole file goes through LoadAudioSample and the cut one through LoadSound, so the
    // lengths compare full->length with part->sample->length.
    auto full = LoadAudioSample(whole);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a whole file says nothing";
    testing::internal::CaptureStderr();
    auto part = LoadSound(cut.string());
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(full && part);
    EXPECT_LT(part->sample->length, full->length);
    // rfind with position 0 is a prefix test; the rest of the message is not pinned.
    EXPECT_EQ(said.rfind(cut.string() + ": Ogg file cut short, playing the ", 0), 0u) << said;
    fs::remove(cut);
}

} // namespace
