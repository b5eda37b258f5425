// The glTF reader: hierarchy, axes, geometry and materials, skins posed by their
// animations, and damaged files loading what they can with one line of report.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "animation/animation_keys.h"
#include "animation/bone.h"
#include "fixtures_gltf.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"
#include "geometry/texture.h"
#include "model_folder_test.h"
#include "readers/loader_gltf.h"
#include "readers/model_reader.h"
#include "vantor.h"

namespace fs = std::filesystem;
using fixturegltf::Document;
using fixturegltf::json;

namespace {

using GltfTest = ModelFolderTest;

// One triangle in the xy plane facing +z (glTF's front), no normals given.
int Triangle(Document& d, json extra = json::object()) {
    json primitive = {
        {"attributes", {{"POSITION", d.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3")}}}};
    primitive.update(extra);
    return d.Mesh(primitive);
}

TEST_F(GltfTest, ContentChoosesTheReaderWhateverTheName) {
    const struct {
        std::string name, bytes;
        TModelReader::Format format;
    } cases[] = {
        {"model.b3d", "glTF\x02\0\0\0", TModelReader::Format::GLTF},
        {"model.txt", " \n{\"asset\":{\"version\":\"2.0\"}}", TModelReader::Format::GLTF},
        // JSON members come in any order: "asset" past the part looked at.
        {"late.txt", "{\"buffers\":[{\"uri\":\"" + std::string(5000, 'A') + "\"}],\"asset\":{}}",
         TModelReader::Format::GLTF},
        {"model.dat", "# made by hand\nv 0 0 0\nf 1 1 1\n", TModelReader::Format::OBJ},
        // Where the content says nothing, the name does.
        {"model.obj", "no statements here", TModelReader::Format::OBJ},
        {"model.GLB", "no statements here", TModelReader::Format::GLTF},
        {"model.gltf", "", TModelReader::Format::GLTF},
        {"model.dat", "no statements here", TModelReader::Format::B3D},
    };
    for (const auto& c : cases) {
        std::ofstream(Path(c.name), std::ios::binary) << c.bytes;
        EXPECT_EQ(TModelReader::ChooseFormat(Path(c.name)), c.format) << c.name;
    }
}

// A parent turned a quarter about y carries its child from +x to glTF's -z, which
// is the engine's +z: the scene keeps its handedness.
TEST_F(GltfTest, NodesBecomeNamedChildrenPlacedInTheEngineAxes) {
    Document d;
    const int mesh = Triangle(d);
    const int child =
        d.Node({{"name", "child"}, {"mesh", mesh}, {"translation", {1, 0, 0}}}, false);
    d.Node({{"name", "parent"},
            {"children", {child}},
            {"translation", {0, 2, 0}},
            {"rotation", {0, 0.70710678, 0, 0.70710678}}},
           true);
    d.Save(Path("tree.gltf"));
    auto root = Load(Path("tree.gltf"));
    ASSERT_TRUE(root);
    EXPECT_EQ(errors_, "");
    auto found = FindChild(root, "child");
    ASSERT_TRUE(found);
    EXPECT_EQ(EntityName(found->parent.lock()), "parent");
    EXPECT_NEAR(EntityX(found, 1), 0, 1e-5);
    EXPECT_NEAR(EntityY(found, 1), 2, 1e-5);
    EXPECT_NEAR(EntityZ(found, 1), 1, 1e-5);
    EXPECT_NEAR(EntityYaw(found->parent.lock()), 90, 1e-3);

    // The triangle faces glTF's +z, the engine's -z: its computed normal says so.
    auto surf = GetSurface(std::dynamic_pointer_cast<TMesh>(found), 1);
    ASSERT_TRUE(surf);
    EXPECT_NEAR(VertexNZ(surf, 0), -1, 1e-5);
    EXPECT_NEAR(VertexZ(surf, 1), 0, 1e-5);
    EXPECT_NEAR(surf->TriangleNZ(0) / std::fabs(surf->TriangleNZ(0)), -1, 1e-5);

    auto collapsed = LoadMesh(Path("tree.gltf"));
    ASSERT_TRUE(collapsed);
    EXPECT_EQ(CountChildren(collapsed), 0);
    EXPECT_EQ(CountVertices(GetSurface(collapsed, 1)), 3);
}

TEST_F(GltfTest, MaterialsCarryColourAlphaSidesAndVertexColours) {
    Document d;
    d.doc["materials"] = json::array(
        {{{"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 1, 1, 0.25}}}},
          {"alphaMode", "BLEND"},
          {"doubleSided", true}},
         {{"pbrMetallicRoughness",
           {{"baseColorFactor", {0.5, 0.5, 0.5, 0.25}}, {"baseColorTexture", {{"index", 0}}}}}}});
    d.doc["textures"] = json::array({{{"source", 0}}});
    d.doc["images"] = json::array({{{"uri", "paint.png"}}});
    SavePixmapPNG(CreatePixmap(4, 4, PixelFormat::RGB888), Path("paint.png"));
    const int plain = Triangle(d, {{"material", 0}});
    const int coloured = d.Mesh({{"attributes",
                                  {{"POSITION", d.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3")},
                                   {"COLOR_0", d.Floats({1, 0, 0, 0, 1, 0, 0, 0, 1}, "VEC3")},
                                   {"TEXCOORD_1", d.Floats({0, 0, 1, 0, 0, 1}, "VEC2")}}},
                                 {"material", 1}});
    d.Node({{"name", "blend"}, {"mesh", plain}}, true);
    d.Node({{"name", "coloured"}, {"mesh", coloured}}, true);
    d.Save(Path("paint.gltf"));
    auto root = Load(Path("paint.gltf"));
    ASSERT_TRUE(root);

    auto blend =
        GetSurfaceBrush(GetSurface(std::dynamic_pointer_cast<TMesh>(FindChild(root, "blend")), 1));
    EXPECT_FLOAT_EQ(blend->red, 0.5f);
    EXPECT_FLOAT_EQ(blend->alpha, 0.25f);
    EXPECT_EQ(blend->blend, BLEND_ALPHA);
    EXPECT_EQ(blend->fx & FX_NO_CULLING, FX_NO_CULLING);

    auto surf = GetSurface(std::dynamic_pointer_cast<TMesh>(FindChild(root, "coloured")), 1);
    auto brush = GetSurfaceBrush(surf);
    EXPECT_FLOAT_EQ(brush->alpha, 1.0f); // opaque: the factor's alpha does not count
    EXPECT_EQ(brush->fx & FX_VERTEX_COLORS, FX_VERTEX_COLORS);
    EXPECT_NEAR(VertexRed(surf, 0), 127.5, 0.5); // the factor multiplies the colour
    EXPECT_NEAR(VertexGreen(surf, 0), 0, 1e-3);
    EXPECT_FLOAT_EQ(VertexU(surf, 1, 1), 1.0f);
    auto texture = GetBrushTexture(brush);
    ASSERT_TRUE(texture); // the image beside the model, by its own name
    EXPECT_NE(TextureName(texture).find(Path("paint.png")), std::string::npos);
    EXPECT_EQ(errors_, "");
}

// Two materials paint one image, the second through coordinate set 1, in a file
// beside the model and held in it: each draws with its own set (a set on the
// texture the cache shares would repaint the other), and a reload shares both.
TEST_F(GltfTest, TheCoordinateSetBelongsToTheMaterialNotToTheSharedImage) {
    SavePixmapPNG(CreatePixmap(4, 4, PixelFormat::RGB888), Path("paint.png"));
    std::ifstream png_file(Path("paint.png"), std::ios::binary);
    const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(png_file)), {});
    for (const std::string name : {"beside.gltf", "held.glb"}) {
        Document d;
        d.doc["images"] = json::array(
            {name == "beside.gltf" ? json{{"uri", "paint.png"}}
                                   : json{{"bufferView", d.View(png)}, {"mimeType", "image/png"}}});
        d.doc["textures"] = json::array({{{"source", 0}}});
        d.doc["materials"] = json::array(
            {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}, {"texCoord", 1}}}}}},
             {{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}});
        d.Node({{"name", "second"}, {"mesh", Triangle(d, {{"material", 0}})}}, true);
        d.Node({{"name", "first"}, {"mesh", Triangle(d, {{"material", 1}})}}, true);
        if (name == "beside.gltf")
            d.Save(Path(name));
        else
            d.SaveGlb(Path(name));
        auto textures = [&] {
            auto root = Load(Path(name));
            auto of = [&](const char* node) {
                auto mesh = std::dynamic_pointer_cast<TMesh>(FindChild(root, node));
                return mesh ? GetBrushTexture(GetSurfaceBrush(GetSurface(mesh, 1))) : nullptr;
            };
            return std::make_pair(of("first"), of("second"));
        };
        const auto [first, second] = textures();
        ASSERT_TRUE(first && second) << name;
        EXPECT_EQ(errors_, "") << name;
        EXPECT_EQ(first->coords, 0) << name;
        EXPECT_EQ(second->coords, 1) << name;
        EXPECT_EQ(TextureWidth(second), 4) << name;
        EXPECT_EQ(textures(), std::make_pair(first, second)) << name;
    }
}

// An image held in the model, as a data URI and as a .glb buffer view, loads from
// memory; loading the model again shares its texture; bytes that are no image
// give the model's one line.
TEST_F(GltfTest, ImagesHeldInTheFileLoadFromMemoryAndAreCachedForTheModel) {
    SavePixmapPNG(CreatePixmap(2, 4, PixelFormat::RGB888), Path("paint.png"));
    std::ifstream png_file(Path("paint.png"), std::ios::binary);
    const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(png_file)), {});
    fs::remove(Path("paint.png"));
    for (const std::string name : {"packed.gltf", "packed.glb", "garbled.glb"}) {
        Document d;
        const auto bytes = name == "garbled.glb" ? std::vector<std::uint8_t>(64, 7) : png;
        d.doc["images"] =
            json::array({name == "packed.gltf"
                             ? json{{"uri", "data:image/png;base64," + fixturegltf::Base64(bytes)}}
                             : json{{"bufferView", d.View(bytes)}, {"mimeType", "image/png"}}});
        d.doc["textures"] = json::array({{{"source", 0}}});
        d.doc["materials"] =
            json::array({{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}});
        d.Node({{"name", "painted"}, {"mesh", Triangle(d, {{"material", 0}})}}, true);
        if (name == "packed.gltf")
            d.Save(Path(name));
        else
            d.SaveGlb(Path(name));
        auto texture_of = [&] {
            auto root = Load(Path(name));
            auto mesh = std::dynamic_pointer_cast<TMesh>(FindChild(root, "painted"));
            return mesh ? GetBrushTexture(GetSurfaceBrush(GetSurface(mesh, 1))) : nullptr;
        };
        auto first = texture_of();
        if (name == "garbled.glb") {
            EXPECT_FALSE(first);
            EXPECT_EQ(std::count(errors_.begin(), errors_.end(), '\n'), 1) << errors_;
            EXPECT_NE(errors_.find("garbled.glb"), std::string::npos) << errors_;
            continue;
        }
        ASSERT_TRUE(first) << name;
        EXPECT_EQ(errors_, "") << name;
        EXPECT_EQ(TextureWidth(first), 2) << name;
        EXPECT_EQ(TextureHeight(first), 4) << name;
        EXPECT_NE(TextureName(first).find(name + "#image0"), std::string::npos) << name;
        EXPECT_EQ(texture_of(), first) << name;
    }
}

// Two joints, the second above the first; one vertex on each. The animation moves
// the root joint up by 2 over one second (or the seconds given), and turns the
// second joint and scales it from 1 to 3.
Document Skinned(int animations, float seconds = 1) {
    Document d;
    const int positions = d.Floats({0, 0, 0, 0, 2, 0, 1, 0, 0}, "VEC3");
    const int joints = d.Shorts({0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, "VEC4", 4);
    const int weights = d.Floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
    const int ibm = d.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,  0, 1,
                              1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1},
                             "MAT4");
    const int mesh = d.Mesh(
        {{"attributes", {{"POSITION", positions}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}}});
    // A second primitive without weights: it stays at rest.
    d.doc["meshes"][static_cast<std::size_t>(mesh)]["primitives"].push_back(
        {{"attributes", {{"POSITION", positions}}}});
    const int upper = d.Node({{"name", "upper"}, {"translation", {0, 1, 0}}}, false);
    const int hips = d.Node({{"name", "hips"}, {"children", {upper}}}, true);
    d.Node({{"name", "body"}, {"mesh", mesh}, {"skin", 0}}, true);
    d.doc["skins"] = json::array({{{"joints", {hips, upper}}, {"inverseBindMatrices", ibm}}});
    const int times = d.Floats({0, seconds}, "SCALAR");
    const int moves = d.Floats({0, 0, 0, 0, 2, 0}, "VEC3");
    const int turns = d.Floats({0, 0, 0, 1, 0, 0, 0.70710678f, 0.70710678f}, "VEC4");
    const int sizes = d.Floats({1, 1, 1, 3, 3, 3}, "VEC3");
    for (int a = 0; a < animations; ++a)
        d.doc["animations"].push_back(
            {{"name", "action" + std::to_string(a)},
             {"samplers",
              {{{"input", times}, {"output", moves}},
               {{"input", times}, {"output", turns}},
               {{"input", times}, {"output", sizes}}}},
             {"channels",
              {{{"sampler", 0}, {"target", {{"node", hips}, {"path", "translation"}}}},
               {{"sampler", 1}, {"target", {{"node", upper}, {"path", "rotation"}}}},
               {{"sampler", 2}, {"target", {{"node", upper}, {"path", "scale"}}}}}}});
    return d;
}

// A file whose "asset" member comes after its buffers, as JSON allows, loads.
TEST_F(GltfTest, AnAssetMemberAfterTheBuffersLoads) {
    Document d;
    d.Node({{"name", "tri"}, {"mesh", Triangle(d)}}, true);
    const json asset = d.doc["asset"];
    d.doc.erase("asset");
    d.doc["extras"] = {{"note", std::string(5000, 'x')}};
    std::string text = d.Text(); // buffers (with a long data URI) before the asset
    text.insert(text.size() - 1, ",\"asset\":" + asset.dump());
    ASSERT_GT(text.find("\"asset\""), 4096u);
    auto root = Load(Save("late.gltf", text));
    ASSERT_TRUE(root) << errors_;
    EXPECT_EQ(errors_, "");
    EXPECT_TRUE(FindChild(root, "tri"));
}

// Nodes without a skin that an animation moves: a base held up one unit, a slider
// on it moving from the origin to (2, 0, -4) and turning a quarter about y over one
// second (and scaling, kept but not played), and a knob one unit along the slider's x.
Document NodeAnimated() {
    Document d;
    const int knob =
        d.Node({{"name", "knob"}, {"mesh", Triangle(d)}, {"translation", {1, 0, 0}}}, false);
    const int slider =
        d.Node({{"name", "slider"}, {"mesh", Triangle(d)}, {"children", {knob}}}, false);
    d.Node({{"name", "base"}, {"translation", {0, 1, 0}}, {"children", {slider}}}, true);
    const int times = d.Floats({0, 1}, "SCALAR");
    const int moves = d.Floats({0, 0, 0, 2, 0, -4}, "VEC3");
    const int turns = d.Floats({0, 0, 0, 1, 0, 0.70710678f, 0, 0.70710678f}, "VEC4");
    const int sizes = d.Floats({1, 1, 1, 3, 3, 3}, "VEC3");
    d.doc["animations"] =
        json::array({{{"samplers",
                       {{{"input", times}, {"output", moves}},
                        {{"input", times}, {"output", turns}},
                        {{"input", times}, {"output", sizes}}}},
                      {"channels",
                       {{{"sampler", 0}, {"target", {{"node", slider}, {"path", "translation"}}}},
                        {{"sampler", 1}, {"target", {{"node", slider}, {"path", "rotation"}}}},
                        {{"sampler", 2}, {"target", {{"node", slider}, {"path", "scale"}}}}}}}});
    return d;
}

// They play as a B3D file's node keys do: posed at a frame, the node stands where
// its keys put it (public z is glTF's -z), and what hangs from it follows.
TEST_F(GltfTest, NodeAnimationWithoutASkinPlays) {
    NodeAnimated().Save(Path("slider.gltf"));
    auto root = Load(Path("slider.gltf"));
    ASSERT_TRUE(root);
    EXPECT_EQ(errors_, "");
    EXPECT_EQ(root->anim, 1);
    EXPECT_EQ(AnimLength(root), TGltfLoader::frames_per_second);
    const EntityPtr slider = FindChild(root, "slider");
    const EntityPtr knob = FindChild(root, "knob");
    ASSERT_TRUE(slider && knob);

    const float s = std::sqrt(0.5f);
    const struct {
        float frame;
        float slider[3], knob[3];
    } poses[] = {
        {0, {0, 1, 0}, {1, 1, 0}},
        {30, {1, 1, 2}, {1 + s, 1, 2 + s}}, // half way: turned 45 degrees
        {60, {2, 1, 4}, {2, 1, 5}},
    };
    for (const auto& p : poses) {
        SetAnimTime(root, p.frame);
        const EntityPtr ents[] = {slider, knob};
        const float* expected[] = {p.slider, p.knob};
        for (int e = 0; e < 2; ++e) {
            EXPECT_NEAR(EntityX(ents[e], 1), expected[e][0], 1e-4) << p.frame << " " << e;
            EXPECT_NEAR(EntityY(ents[e], 1), expected[e][1], 1e-4) << p.frame << " " << e;
            EXPECT_NEAR(EntityZ(ents[e], 1), expected[e][2], 1e-4) << p.frame << " " << e;
        }
    }
    // The slider's own triangle is a child that moves with it.
    EXPECT_EQ(CountChildren(slider), 2);

    Animate(root, 1, 6);
    UpdateWorld(); // poses frame 0, then advances
    UpdateWorld(); // poses frame 6: a tenth of the way
    EXPECT_NEAR(EntityX(slider, 1), 0.2, 1e-4);
    EXPECT_NEAR(EntityZ(slider, 1), 0.4, 1e-4);
}

// Animating says whether something really moves.
TEST_F(GltfTest, AnimatingIsOneOnlyWhileSomethingMoves) {
    NodeAnimated().Save(Path("slider.gltf"));
    Skinned(1).Save(Path("walker.gltf"));
    Document still;
    still.Node({{"name", "tri"}, {"mesh", Triangle(still)}}, true);
    still.Save(Path("still.gltf"));

    const struct {
        const char* what;
        std::function<EntityPtr()> make;
        std::function<void(const EntityPtr&)> act;
        int animating;
    } cases[] = {
        {"a cube given Animate", [] { return CreateCube(); }, [](auto& e) { Animate(e); }, 0},
        {"moving nodes looping", [&] { return Load(Path("slider.gltf")); },
         [](auto& e) { Animate(e); }, 1},
        {"a skin looping", [&] { return Load(Path("walker.gltf")); }, [](auto& e) { Animate(e); },
         1},
        {"a model without animation", [&] { return Load(Path("still.gltf")); },
         [](auto& e) { Animate(e); }, 0},
        {"posed by SetAnimTime", [&] { return Load(Path("slider.gltf")); },
         [](auto& e) { SetAnimTime(e, 10); }, 0},
        {"mode 0, stopped", [&] { return Load(Path("slider.gltf")); },
         [](auto& e) { Animate(e, 0); }, 0},
        {"a sequence of no length", [&] { return Load(Path("slider.gltf")); },
         [](auto& e) { Animate(e, 1, 1, ExtractAnimSeq(e, 5, 5)); }, 0},
        {"blending into it", [&] { return Load(Path("slider.gltf")); },
         [](auto& e) { Animate(e, 1, 1, 0, 4); }, 1},
        {"played once to its end", [&] { return Load(Path("slider.gltf")); },
         [](auto& e) {
             Animate(e, 3, 30);
             for (int i = 0; i < 4; ++i)
                 UpdateWorld();
         },
         0},
    };
    for (const auto& c : cases) {
        EntityPtr ent = c.make();
        ASSERT_TRUE(ent) << c.what;
        c.act(ent);
        EXPECT_EQ(Animating(ent), c.animating) << c.what;
        FreeEntity(ent);
    }
}

TEST_F(GltfTest, SkinsBecomeBonesAndAnimationsSequences) {
    Skinned(2).Save(Path("walker.gltf"));
    auto root = Load(Path("walker.gltf"));
    ASSERT_TRUE(root);
    EXPECT_EQ(errors_, "");
    ASSERT_EQ(root->bones.size(), 2u);
    ASSERT_EQ(root->anim_surf_list.size(), 2u); // one for each surface, in order
    EXPECT_EQ(EntityName(root->bones[1]), "upper");
    EXPECT_EQ(root->bones[1]->parent.lock(), root->bones[0]);
    EXPECT_EQ(root->anim, 1);
    EXPECT_EQ(AnimLength(root), TGltfLoader::frames_per_second);
    ASSERT_EQ(root->anim_seqs_first.size(), 2u);
    EXPECT_EQ(root->anim_seqs_first[1], TGltfLoader::frames_per_second + 1);

    // Half way through the second sequence: hips up by 1, the upper joint turned
    // 45 degrees about z, carrying its vertex one unit above it towards -x.
    SetAnimTime(root, TGltfLoader::frames_per_second / 2.0f, 1);
    EXPECT_EQ(AnimSeq(root), 1);
    const auto& posed = root->anim_surf_list.at(0)->vert_coords;
    EXPECT_NEAR(posed[1], 1, 1e-4); // vertex 0 on the hips
    EXPECT_NEAR(posed[3], -0.7071068, 1e-4);
    EXPECT_NEAR(posed[4], 2.7071068, 1e-4);
    EXPECT_NEAR(posed[7], 1, 1e-4); // vertex 2 on the hips too
    EXPECT_NEAR(root->anim_surf_list[1]->vert_coords[4], 2, 1e-6);

    // The scale is kept in the second joint's keys, as a B3D file's scale keys are.
    const int middle = TGltfLoader::frames_per_second / 2;
    const auto* scaled = static_cast<TBone&>(*root->bones[1]).keys->At(middle);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->flags & 2, 2);
    EXPECT_NEAR(scaled->sx, 2, 1e-5);
    EXPECT_NEAR(scaled->sz, 2, 1e-5);
    EXPECT_EQ(static_cast<TBone&>(*root->bones[0]).keys->At(middle)->flags & 2, 0);

    Animate(root, 1, 6, 0);
    UpdateWorld();
    UpdateWorld();
    EXPECT_NEAR(root->anim_surf_list[0]->vert_coords[1], 6.0 / TGltfLoader::frames_per_second * 2,
                1e-4);

    auto still = LoadMesh(Path("walker.gltf"));
    ASSERT_TRUE(still);
    EXPECT_EQ(CountVertices(GetSurface(still, 1)), 3);
    EXPECT_NEAR(MeshHeight(still), 2, 1e-5); // the rest pose
}

// Every frame of an animation is sampled into keys: a time far beyond what the
// file's size holds (a damaged one) leaves the animations out, with one line,
// rather than sampling an hour; a long clip within it loads.
TEST_F(GltfTest, AnimationsLongerThanTheFileCanHoldAreLeftOut) {
    const struct {
        float seconds;
        bool kept;
    } cases[] = {{120, true}, {3600, false}};
    for (const auto& c : cases) {
        Skinned(1, c.seconds).Save(Path("long.gltf"));
        auto root = Load(Path("long.gltf"));
        ASSERT_TRUE(root);
        ASSERT_EQ(root->bones.size(), 2u);
        EXPECT_EQ(CountVertices(GetSurface(root, 1)), 3);
        if (c.kept) {
            EXPECT_EQ(errors_, "");
            EXPECT_EQ(AnimLength(root),
                      static_cast<int>(c.seconds) * TGltfLoader::frames_per_second);
        } else {
            EXPECT_EQ(std::count(errors_.begin(), errors_.end(), '\n'), 1) << errors_;
            EXPECT_NE(errors_.find("long.gltf"), std::string::npos) << errors_;
            EXPECT_NE(errors_.find("too long"), std::string::npos) << errors_;
            EXPECT_EQ(root->anim, 0);
        }
    }
}

TEST_F(GltfTest, DamagedPartsAreReportedInOneLineAndTheRestLoads) {
    Document d;
    const int good = Triangle(d);
    const int bad = Triangle(d);
    d.doc["accessors"][1]["count"] = 1000; // past the end of its view
    d.doc["materials"] =
        json::array({{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}});
    d.doc["textures"] = json::array({{{"source", 0}}});
    d.doc["images"] = json::array({{{"uri", "missing.png"}}});
    d.doc["meshes"][static_cast<std::size_t>(good)]["primitives"][0]["material"] = 0;
    d.Node({{"name", "good"}, {"mesh", good}}, true);
    d.Node({{"name", "bad"}, {"mesh", bad}, {"children", {0}}}, true);
    d.Save(Path("damaged.gltf"));
    auto root = Load(Path("damaged.gltf"));
    ASSERT_TRUE(root);
    EXPECT_EQ(std::count(errors_.begin(), errors_.end(), '\n'), 1) << errors_;
    EXPECT_NE(errors_.find("damaged.gltf"), std::string::npos) << errors_;
    EXPECT_EQ(CountSurfaces(std::dynamic_pointer_cast<TMesh>(FindChild(root, "good"))), 1);
    EXPECT_EQ(CountSurfaces(std::dynamic_pointer_cast<TMesh>(FindChild(root, "bad"))), 0);

    // The buffer file missing, then cut short: the nodes still load, without geometry.
    fs::copy_file(fs::path(VANTOR_TEST_MODELS) / "hierarchy.gltf", Path("nobin.gltf"));
    for (const std::string bin : {"", "short"}) {
        if (!bin.empty()) std::ofstream(Path("hierarchy.bin")) << bin;
        auto tree = Load(Path("nobin.gltf"));
        ASSERT_TRUE(tree);
        EXPECT_EQ(std::count(errors_.begin(), errors_.end(), '\n'), 1) << errors_;
        EXPECT_NE(errors_.find("nobin.gltf"), std::string::npos) << errors_;
        EXPECT_NE(errors_.find("hierarchy.bin"), std::string::npos) << errors_;
        ASSERT_TRUE(FindChild(tree, "Hand"));
        EXPECT_EQ(CountSurfaces(std::dynamic_pointer_cast<TMesh>(FindChild(tree, "Hand"))), 0);
    }

    for (const std::string text :
         {"{\"asset\": {\"version\": \"2.0\"}, \"nodes\": [", "glTF\x02\0\0\0\x10\0\0\0"}) {
        std::ofstream(Path("broken.gltf"), std::ios::binary) << text;
        EXPECT_FALSE(Load(Path("broken.gltf")));
        EXPECT_EQ(errors_.rfind(Path("broken.gltf") + ": not a glTF file, or damaged: ", 0), 0u)
            << errors_;
    }
}

} // namespace
