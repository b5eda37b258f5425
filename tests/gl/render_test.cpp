// Meshes drawn through RenderWorld and read back from the window: brush colour
// and lighting, fog, drawing order, blend modes, texture layers and their
// environments, masking, sphere and cube maps, anti-aliasing and copies of the
// rendered picture into a texture.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cmath>

#include "core/global.h"
#include "render/device.h"
#include "render/gl_objects.h"
#include "render_scene.h"

namespace {

const Rgb kRed = {255, 0, 0}, kGreen = {0, 255, 0}, kBlue = {0, 0, 255};
const Rgb kWhite = {255, 255, 255}, kBlack = {0, 0, 0};

class RenderTest : public RenderScene {};

// The cube at depth 5 is full-bright (FX 1), so its front face reads pure red with no shading. The
// four pixels two in from each window corner must still show the clear colour, which shows the
// cube covers the centre but not the whole window.
TEST_F(RenderTest, FullBrightCubeFillsTheCentreAndLeavesTheCorners) {
    auto cube = Keep(CreateCube());
    PositionEntity(cube, 0, 0, 5);
    EntityColor(cube, 255, 0, 0);
    EntityFX(cube, 1);
    RenderWorld();
    EXPECT_TRUE(Near(Centre(), kRed)) << Centre()[0] << "," << Centre()[1] << "," << Centre()[2];
    for (auto [x, y] : {std::array{2, 2}, {797, 2}, {2, 597}, {797, 597}})
        EXPECT_TRUE(Near(ReadPixel(x, y), kClear)) << x << "," << y;
}

// A scissor changes which pixels are drawn, never what is drawn in them.
TEST_F(RenderTest, ScissorDrawsTheSamePixelsInsideItsRectangleAndNoneOutside) {
    auto cube = Keep(CreateCube());
    PositionEntity(cube, 0.3f, 0.2f, 3);
    TurnEntity(cube, 30, 40, 10);
    // The texels form a gradient (0..224 in each channel), so any shift in where a texel lands
    // between the two renders would change pixel values and be counted.
    EntityTexture(cube, Texture(8, 8, 1, [](int x, int y) {
                      return Rgba{x * 32, y * 32, (x + y) * 16, 255};
                  }));
    // Reads the whole window as tightly packed RGB, bottom row first, as glReadPixels returns it.
    const auto read_window = [] {
        std::vector<unsigned char> rgb(800 * 600 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    };
    RenderWorld();
    const auto whole = read_window();
    // The clear runs with the scissor test off so it reaches every pixel; pixels the scissored
    // render leaves alone then read magenta (255, 0, 255).
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    const int left = 300, top = 200, width = 150, height = 120;
    // The rectangle is given with its top counted from the top of the window, as the inside check
    // below assumes: x in [300, 450), y in [200, 320).
    CameraScissor(cam, left, top, width, height);
    RenderWorld();
    const auto cut = read_window();
    int inside = 0, outside = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            // Converts a top-down y into a bottom-up row of the read buffer: y = 0 is row 599, at
            // byte 599 * 800 * 3.
            const size_t i = (static_cast<size_t>(599 - y) * 800 + x) * 3;
            const Rgb got = {cut[i], cut[i + 1], cut[i + 2]};
            const bool in = x >= left && x < left + width && y >= top && y < top + height;
            const Rgb want = in ? Rgb{whole[i], whole[i + 1], whole[i + 2]} : Rgb{255, 0, 255};
            (in ? inside : outside) += got != want;
        }
    }
    // Inside, every pixel must equal the unscissored render exactly; outside, every pixel must
    // still be magenta.
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(outside, 0);
    // Rules out a pass where the cube never reached the rectangle at all; this reads pixel (375,
    // 260).
    EXPECT_FALSE(Near(ReadPixel(left + width / 2, top + height / 2), kClear)); // the cube is there
}

TEST_F(RenderTest, AmbientLightAndLightsShadeAPlainMesh) {
    struct Case {
        const char* what;
        Rgb ambient;
        bool light;
        Rgb expected;
    };
    const Case cases[] = {
        {"no ambient, no light", kBlack, false, kBlack},
        {"ambient only", {255, 0, 0}, false, kRed},
        {"a light facing the mesh", kBlack, true, kWhite},
    };
    for (const auto& c : cases) {
        // Ambient light is a world-wide switch; the fixture's TearDown restores it to 127.5 grey
        // after the test.
        AmbientLight(c.ambient[0], c.ambient[1], c.ambient[2]);
        auto quad = Square(5, kWhite);
        // FX 0 drops the full-bright flag that Square sets, so ambient light and lights shade the
        // quad.
        EntityFX(quad, 0);
        // All four normals point at the camera (-z), so a light shining along +z strikes the quad
        // head on.
        for (int v = 0; v < 4; ++v) // towards the camera
            VertexNormal(GetSurface(quad, 1), v, 0, 0, -1);
        std::shared_ptr<TLight> light;
        if (c.light) light = Keep(CreateLight(1)); // shines along +z
        RenderWorld();
        EXPECT_TRUE(Near(Centre(), c.expected, 4)) << c.what;
        // Each case frees its own quad and light so that the next case renders without them.
        FreeEntity(quad);
        if (light) FreeEntity(light);
    }
}

TEST_F(RenderTest, FogColoursFarSurfacesUnlessTheyOptOut) {
    CameraFogMode(cam, 1);
    // The quads sit at depth 50, far beyond the fog's far end at 10, so any fogged pixel shows the
    // fog colour (green).
    CameraFogRange(cam, 1, 10);
    CameraFogColor(cam, 0, 255, 0);
    auto mesh = Keep(CreateMesh());
    auto no_fog = CreateSurface(mesh);
    AddQuad(no_fog, -20, -5, -2, 5, 50);
    // The first surface gets brush FX 8, which the test expects to keep it out of fog: it stays
    // the mesh's white.
    GetSurface(mesh, 1)->brush.fx = 8;
    // The second surface is drawn after the opted-out one, so green there shows fog is applied
    // again after it.
    AddQuad(CreateSurface(mesh), 2, -5, 20, 5, 50);
    EntityFX(mesh, 1);
    RenderWorld();
    // At depth 50 a unit spans 8 pixels, so these sample (320, 300) and (480, 300), inside each
    // quad.
    const auto left = ScreenOf(-10, 0, 50), right = ScreenOf(10, 0, 50);
    EXPECT_TRUE(Near(ReadPixel(left[0], left[1]), kWhite)) << "the no-fog surface";
    EXPECT_TRUE(Near(ReadPixel(right[0], right[1]), kGreen)) << "the surface drawn after it";
    if (FixedFunctionContext()) {
        EXPECT_TRUE(IsEnabled(GL_FOG)) << "fog is on again after the mesh";
    }
}

struct Layer {
    const char* name;
    int order;
    Rgb colour;
    float z;
    float alpha = 1.0f;
};

TEST_F(RenderTest, OverlappingMeshesShowTheDrawingOrder) {
    struct Case {
        const char* what;
        std::vector<Layer> created;
        Rgb expected; // at the centre, where every layer overlaps
    };
    // Worked half-alpha case: over clear (10, 20, 30), far green gives (5, 137.5, 15); near red
    // over that gives (130, 68.75, 7.5), read as (130, 69, 8), whichever square was created first.
    const Case cases[] = {
        {"order 5 before order 3, whatever the depth",
         {{"three", 3, kGreen, 2}, {"five", 5, kRed, 1}},
         kGreen},
        {"ordered meshes before order 0", {{"zero", 0, kBlue, 8}, {"three", 3, kGreen, 2}}, kBlue},
        {"negative orders over everything", {{"minus", -1, kRed, 8}, {"zero", 0, kBlue, 1}}, kRed},
        {"-1 before -2", {{"m2", -2, kGreen, 8}, {"m1", -1, kRed, 2}}, kGreen},
        {"opaque order 0 in reverse creation order",
         {{"a", 0, kRed, 5}, {"b", 0, kGreen, 5}},
         kRed},
        // Far green, then near red, each at half alpha over the clear colour.
        {"transparent back to front (near made first)",
         {{"near", 0, kRed, 4, 0.5f}, {"far", 0, kGreen, 8, 0.5f}},
         {130, 69, 8}},
        {"transparent back to front (far made first)",
         {{"far", 0, kGreen, 8, 0.5f}, {"near", 0, kRed, 4, 0.5f}},
         {130, 69, 8}},
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<TMesh>> meshes;
        for (const auto& layer : c.created) {
            // Half-size z / 2 gives every square the same screen size whatever its depth: 0.5 *
            // 400 = 200 pixels either side of centre.
            auto m = Square(layer.z, layer.colour, layer.z / 2);
            EntityOrder(m, layer.order);
            EntityAlpha(m, layer.alpha);
            meshes.push_back(m);
        }
        RenderWorld();
        const Rgb got = Centre();
        EXPECT_TRUE(Near(got, c.expected))
            << c.what << ": " << got[0] << "," << got[1] << "," << got[2];
        // Each case's squares are freed so only the next case's layers are drawn.
        for (const auto& m : meshes)
            FreeEntity(m);
    }
}

TEST_F(RenderTest, BlendModesCombineWithWhatIsBehind) {
    struct Case {
        const char* what;
        int entity_blend, surface_blend;
        Rgb colour, expected; // over an opaque (200, 200, 200) mesh
    };
    // Additive: 200 + 50 = 250, 200 + 20 = 220. Multiplicative scales by colour / 255: 200 * 128 /
    // 255 ≈ 100, 200 * 64 / 255 ≈ 50.
    const Case cases[] = {
        {"additive", 3, 0, {50, 20, 0}, {250, 220, 200}},
        {"additive from the surface brush", 0, 3, {50, 20, 0}, {250, 220, 200}},
        {"multiplicative", 2, 0, {128, 255, 64}, {100, 200, 50}},
        {"entity alpha blend overrides the surface's additive", 1, 3, {50, 20, 0}, {50, 20, 0}},
    };
    // An opaque grey square of half-size 4 at depth 8 stays behind every case as the colour being
    // blended with.
    Square(8, {200, 200, 200}, 4);
    for (const auto& c : cases) {
        auto top = Square(4, c.colour);
        // Blend 0 on the entity leaves the surface brush's blend in charge, as the second case
        // expects; a non-zero entity blend wins over the surface's.
        top->brush.blend = c.entity_blend;
        GetSurface(top, 1)->brush.blend = c.surface_blend;
        RenderWorld();
        const Rgb got = Centre();
        EXPECT_TRUE(Near(got, c.expected))
            << c.what << ": " << got[0] << "," << got[1] << "," << got[2];
        FreeEntity(top);
    }
}

TEST_F(RenderTest, SpecularColourCombinesEntityAndSurfaceShine) {
    struct Case {
        float entity, surface, specular;
    };
    // The cases expect 0.25 whenever the surface shine is 0.5, whatever the entity's, and the
    // entity's 0.5 when the surface shine is 0.
    for (const auto& c : {Case{0, 0.5f, 0.25f}, Case{0.5f, 0, 0.5f}, Case{0.5f, 0.5f, 0.25f}}) {
        auto quad = Square(5, kWhite);
        EntityShininess(quad, c.entity);
        GetSurface(quad, 1)->brush.shine = c.surface;
        RenderWorld();
        GLfloat specular[4] = {};
        // Reads the material the render left bound; the quad is the only mesh, so its material is
        // the one set last.
        glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
        EXPECT_FLOAT_EQ(specular[0], c.specular) << c.entity << " over " << c.surface;
        FreeEntity(quad);
    }
}

TEST_F(RenderTest, MaskedTexelsAreNotDrawn) {
    // A large blue square at depth 8 fills the view behind the textured quad, so an undrawn texel
    // reads blue.
    Square(8, kBlue, 8);
    // Left half black (alpha 0 as a masked load makes it), right half red.
    const auto texel = [](int x, int) { return x < 2 ? Rgba{0, 0, 0, 0} : Rgba{255, 0, 0, 255}; };
    // The 4 x 1 texture spans the quad 2 units wide, half a unit per texel: -0.75 falls in black
    // texel 0, 0.75 in red texel 3, at pixels (325, 300) and (475, 300).
    const auto left = ScreenOf(-0.75f, 0, 4), right = ScreenOf(0.75f, 0, 4);
    for (int flags : {4, 1}) {
        auto quad = Square(4, kWhite);
        EntityTexture(quad, Texture(4, 1, flags, texel));
        RenderWorld();
        // With flags 4 the black texels are not drawn and the blue behind shows; with flags 1 they
        // are drawn black.
        EXPECT_TRUE(Near(ReadPixel(left[0], left[1]), flags == 4 ? kBlue : kBlack))
            << "flags " << flags;
        EXPECT_TRUE(Near(ReadPixel(right[0], right[1]), kRed)) << "flags " << flags;
        FreeEntity(quad);
    }
}

TEST_F(RenderTest, SecondLayerCombinesWithTheFirstByItsBlend) {
    struct Case {
        const char* what;
        Rgb first, second;
        int blend;
        Rgb expected;
        int tolerance;
    };
    // DOT3 reads each channel as 2c / 255 - 1: 255 gives 1, 128 about 0. Modulate x2: 200 * 64 /
    // 255 * 2 ≈ 100. After x2, 191 gives about 0.5, so the dot is about 127.
    const Case cases[] = {
        // DOT3: (1, 0, 0) . (1, 0, 0) in every channel; (1, 0, 0) . (0, 1, 0) gives ~0.
        {"dot3, parallel", {255, 128, 128}, {255, 128, 128}, 4, kWhite, 3},
        {"dot3, perpendicular", {255, 128, 128}, {128, 255, 128}, 4, kBlack, 10},
        {"modulate x2", {100, 50, 200}, {255, 255, 64}, 5, {200, 100, 100}, 3},
        // Drawn on the unit the doubling layer used last: it must not be doubled too.
        {"dot3 after modulate x2", {255, 128, 128}, {191, 128, 128}, 4, {127, 127, 127}, 6},
        {"add", {100, 50, 200}, {10, 20, 30}, 3, {110, 70, 230}, 3},
        {"replace", {100, 50, 200}, {10, 20, 30}, 1, {10, 20, 30}, 3},
    };
    for (const auto& c : cases) {
        auto quad = Square(4, kWhite);
        auto first = Plain(c.first);
        // Blend 1 on the first layer shows its texel in place of the quad's white, so the second
        // layer combines with exactly that colour.
        TextureBlend(first, 1);
        auto second = Plain(c.second);
        TextureBlend(second, c.blend);
        // Layer 0 comes from the entity brush and layer 1 from the surface brush, so the render
        // must merge layers from both brushes.
        EntityTexture(quad, first, 0, 0);                      // layer 0 on the entity
        GetSurface(quad, 1)->brush.BrushTexture(second, 0, 1); // layer 1 on the surface
        RenderWorld();
        const Rgb got = Centre();
        EXPECT_TRUE(Near(got, c.expected, c.tolerance))
            << c.what << ": " << got[0] << "," << got[1] << "," << got[2];
        FreeEntity(quad);
    }
}

// Sphere mapping puts the middle of the picture where the ball faces the camera
// and its rim at the ball's outline, upright and unmirrored: the top-left quarter
// of the picture on the ball's top left, and so on.
TEST_F(RenderTest, SphereMapShowsThePictureUprightOnTheBall) {
    auto ball = Keep(CreateSphere(32));
    PositionEntity(ball, 0, 0, 4);
    EntityFX(ball, 1);
    // Quarters: top left red, top right green, bottom left blue, bottom right white.
    const Rgb quarters[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
    EntityTexture(ball, Texture(8, 8, TEX_COLOR | TEX_SPHERE_MAP, [&](int x, int y) {
                      const Rgb& c = quarters[y / 4][x / 4];
                      return Rgba{c[0], c[1], c[2], 255};
                  }));
    RenderWorld();
    // Points on the ball whose normals lean half-way to each side.
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const float x = column == 0 ? -0.5f : 0.5f, y = row == 0 ? 0.5f : -0.5f;
            // A point on the unit ball at depth 4 with x, y = ±0.5 lies 0.7071 nearer the camera;
            // e.g. (0.5, 0.5) lands at about pixel (460, 239).
            const auto at = ScreenOf(x, y, 4 - 0.7071f);
            const Rgb got = ReadPixel(at[0], at[1]);
            EXPECT_TRUE(Near(got, quarters[row][column], 8))
                << "row " << row << ", column " << column << ": " << got[0] << "," << got[1] << ","
                << got[2];
        }
    }
    // The ball is far smaller than the window, so the corner keeps the clear colour.
    EXPECT_TRUE(Near(ReadPixel(2, 2), kClear));
}

TEST_F(RenderTest, CubeMapReflectsTheFaceBehindTheCamera) {
    // Each face a colour of its own; reflected straight back, the centre of a ball
    // in front of the camera shows the face behind it (face 3, back).
    const Rgb faces[6] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                          {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    // Face f of the colours above goes to targets[f], so face 3, yellow, lands on negative z.
    const GLenum targets[6] = {GL_TEXTURE_CUBE_MAP_NEGATIVE_X, GL_TEXTURE_CUBE_MAP_POSITIVE_Z,
                               GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z,
                               GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y};
    // The texture's faces are filled below by direct uploads to each cube face of its GL name.
    auto cube_map = CreateTexture(4, 4, 1 | 128);
    textures.push_back(cube_map);
    glBindTexture(GL_TEXTURE_CUBE_MAP, render::TextureName(cube_map->frame_textures[0]));
    for (int f = 0; f < 6; ++f) {
        std::vector<unsigned char> texels;
        for (int i = 0; i < 16; ++i)
            texels.insert(texels.end(), {static_cast<unsigned char>(faces[f][0]),
                                         static_cast<unsigned char>(faces[f][1]),
                                         static_cast<unsigned char>(faces[f][2]), 255});
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(targets[f], 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
    TextureBlend(cube_map, 1);
    auto ball = Keep(CreateSphere(16));
    PositionEntity(ball, 0, 0, 4);
    EntityFX(ball, 1);
    EntityTexture(ball, cube_map);
    RenderWorld();
    EXPECT_TRUE(Near(Centre(), faces[3]))
        << Centre()[0] << "," << Centre()[1] << "," << Centre()[2];
}

// Pixels along row 300 whose red is strictly between the two colours of an edge.
int BlendedEdgePixels() {
    int blended = 0;
    // The rotated quad's half-size 1 at depth 5 is 80 pixels; rotated 30 degrees, row 300 meets
    // its edges about 80 / cos 30 ≈ 92 pixels from centre, near x 308 and 492, both inside
    // 300..500.
    for (int x = 300; x < 500; ++x) {
        const int red = ReadPixel(x, 300)[0];
        // Reds up to 30 or from 225 count as the plain black or white either side of an edge, so
        // only blended pixels are counted.
        if (red > 30 && red < 225) ++blended;
    }
    return blended;
}

TEST_F(RenderTest, AntiAliasingSmoothsEdges) {
    // Anti-aliasing here needs an accumulation buffer; without one the test is skipped rather than
    // failed.
    if (!render::HasAccumulation()) GTEST_SKIP() << "the display cannot sum passes";
    CameraClsColor(cam, 0, 0, 0);
    auto quad = Square(5, kWhite);
    RotateEntity(quad, 0, 0, 30);
    RenderWorld();
    EXPECT_EQ(BlendedEdgePixels(), 0) << "without anti-aliasing the edge is hard";
    AntiAlias(4);
    RenderWorld();
    EXPECT_GT(BlendedEdgePixels(), 0);
    // After the anti-aliased render the jitter must be back at 0, so a later render is not drawn
    // offset.
    EXPECT_EQ(TGlobal::jitter, 0);
}

// The texels of one level of a square 2D texture, RGBA.
std::vector<unsigned char> Texels(const TexturePtr& tex, int level) {
    // The side halves with each level: 64, 32, ... down to 1 at level 6; the buffer assumes a
    // square level.
    const auto side = static_cast<std::size_t>(MipmapWidth(tex, level));
    std::vector<unsigned char> texels(side * side * 4);
    glBindTexture(GL_TEXTURE_2D, render::TextureName(tex->frame_textures[0]));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

// Every level of the copy shows the corner, mipmapped or not: smaller levels are
// what a texture shows from afar.
TEST_F(RenderTest, BackBufferToTexCopiesTheRenderedCorner) {
    // A green square over the top-left corner of the window, clear colour elsewhere.
    auto corner = Keep(CreateMesh());
    // The quad runs from ScreenOf(-2, 2, 5) = (240, 140) out past the top-left corner, covering
    // far more than a 64 x 64 block there.
    AddQuad(CreateSurface(corner), -10, 2, -2, 10, 5);
    EntityColor(corner, 0, 200, 0);
    EntityFX(corner, 1);
    RenderWorld();
    for (int flags : {int{TEX_COLOR}, TEX_COLOR | TEX_MIPMAPPED}) {
        auto tex = CreateTexture(64, 64, flags);
        textures.push_back(tex);
        BackBufferToTex(tex);
        // A mipmapped 64-wide texture has six smaller levels (32 down to 1); a plain one has none,
        // so only level 0 is checked.
        EXPECT_EQ(CountMipmaps(tex), flags & TEX_MIPMAPPED ? 6 : 0);
        for (int level = 0; level <= CountMipmaps(tex); ++level) {
            const auto texels = Texels(tex, level);
            const std::size_t count = texels.size() / 4;
            // First, middle and last texel of each level; at level 6 there is one texel, so all
            // three are index 0.
            for (std::size_t i : {std::size_t{0}, count / 2, count - 1})
                EXPECT_TRUE(
                    Near({texels[i * 4], texels[i * 4 + 1], texels[i * 4 + 2]}, {0, 200, 0}))
                    << "flags " << flags << ", level " << level << ", texel " << i;
        }
    }
}

TEST_F(RenderTest, HiddenOrInvisibleMeshesAndCamerasDrawNothing) {
    auto parent = Keep(CreatePivot());
    auto child = Square(5, kRed);
    EntityParent(child, parent);
    HideEntity(parent);
    RenderWorld();
    EXPECT_TRUE(Near(Centre(), kClear)) << "a hidden parent hides its mesh";
    ShowEntity(parent);
    EntityAlpha(child, 0);
    RenderWorld();
    EXPECT_TRUE(Near(Centre(), kClear)) << "alpha 0";
    EntityAlpha(child, 1);
    CameraClsColor(cam, 0, 0, 255);
    // The camera is parented to the pivot, so hiding the pivot hides the camera too.
    EntityParent(cam, parent);
    HideEntity(parent);
    RenderWorld();
    // A hidden camera does not clear to blue, so the centre still shows the previous frame's clear
    // colour.
    EXPECT_TRUE(Near(Centre(), kClear)) << "a hidden camera neither clears nor draws";
}

} // namespace

// Per-draw counts tell the fragments a draw rasterised from those that passed the
// depth test: a cube hidden behind a nearer one (drawn first) passes none.
TEST_F(RenderTest, DrawCountsSeparateFragmentsThatPassTheDepthTest) {
    auto near_cube = Keep(CreateCube());
    PositionEntity(near_cube, 0, 0, 5);
    NameEntity(near_cube, "near");
    auto far_cube = Keep(CreateCube());
    PositionEntity(far_cube, 0, 0, 9);
    NameEntity(far_cube, "far");
    // Counting is switched on only for this render and off right after, so no other render adds
    // counts.
    CountEachDraw(true);
    RenderWorld();
    std::vector<DrawCount> counts = TakeDrawCounts();
    CountEachDraw(false);
    if (counts.empty()) GTEST_SKIP() << "the driver counts no fragments";
    ASSERT_EQ(counts.size(), 2u);
    // Draws are told apart by the quoted entity name in their description, not by their order in
    // the list.
    const auto& near_draw =
        counts[0].what.find("'near'") != std::string::npos ? counts[0] : counts[1];
    const auto& far_draw = &near_draw == &counts[0] ? counts[1] : counts[0];
    EXPECT_GT(near_draw.passed, 0u);
    EXPECT_LE(near_draw.passed, near_draw.fragments);
    EXPECT_GT(far_draw.fragments, 0u);
    // The far cube still rasterises fragments, but none pass depth because the near cube was drawn
    // first and covers it.
    EXPECT_EQ(far_draw.passed, 0u) << "behind the near cube";
}
