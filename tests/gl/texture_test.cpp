// Textures against a live GL context: the load pipeline (file finding, filters,
// cache, alpha and mask rules, power-of-two sizes, mipmaps, frame sheets), cube
// maps and copies of the back buffer. Fixture images are written per test into a
// temporary folder that is the working directory while the test runs.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <set>
#include <vector>

#include "geometry/texture.h"
#include "geometry/texture_filter.h"
#include "gl_helpers.h"
#include "platform/pixmap.h"
#include "render/gl_objects.h"
#include "vantor.h"

namespace {

using Rgba = std::array<int, 4>;
using PixelRule = std::function<Rgba(int x, int y)>;

// A texture level read back as tightly packed RGBA bytes.
struct TexImage {
    int width = 0, height = 0;
    std::vector<uint8_t> texels; // RGBA rows, bottom row first as GL stores them

    // The texel is at byte (y * width + x) * 4, and y counts up from the bottom row.
    Rgba At(int x, int y) const {
        const uint8_t* p = &texels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// Reads a level of the texture bound to bind_target back from GL.
TexImage ReadTexture(GLenum bind_target, GLuint name, GLenum image_target, int level = 0) {
    TexImage image;
    // The level queries and glGetTexImage work on the bound texture. For a cube map, bind_target
    // is GL_TEXTURE_CUBE_MAP while image_target names one face.
    glBindTexture(bind_target, name);
    glGetTexLevelParameteriv(image_target, level, GL_TEXTURE_WIDTH, &image.width);
    glGetTexLevelParameteriv(image_target, level, GL_TEXTURE_HEIGHT, &image.height);
    // Sized from the queried width and height. The pack state set in SetUp keeps the rows
    // unpadded; RGBA rows are whole multiples of 4 bytes anyway.
    image.texels.resize(static_cast<size_t>(image.width) * image.height * 4);
    glGetTexImage(image_target, level, GL_RGBA, GL_UNSIGNED_BYTE, image.texels.data());
    return image;
}

// frame picks one of the texture's frame objects, and level picks a mipmap level within it.
TexImage Read2D(const std::shared_ptr<TTexture>& tex, int frame = 0, int level = 0) {
    return ReadTexture(GL_TEXTURE_2D, render::TextureName(tex->frame_textures[frame]),
                       GL_TEXTURE_2D, level);
}

class TextureTest : public ::testing::Test {
  protected:
    // Saves and clears the texture filters so loads see only the flags a test passes. It then
    // moves into a fresh mkdtemp folder. Next it drains pending GL errors so that TearDown's error
    // check blames only this test. On fixed-function contexts it pushes the attribute stacks that
    // TearDown pops.
    void SetUp() override {
        saved_filters = TTextureFilter::filter_list;
        TTextureFilter::ClearTextureFilters();
        saved_dir = CurrentDir();
        char folder[] = "/tmp/vantor_texture_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        ASSERT_TRUE(ChangeDir(folder));
        dir = CurrentDir();
        while (glGetError() != GL_NO_ERROR) {
        }
        if (FixedFunctionContext()) {
            glPushAttrib(GL_ALL_ATTRIB_BITS);
            glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        }
        // Alignment 4 and row length 0 make glGetTexImage write rows back to back, matching the
        // indexing in At.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    }

    // The error check runs before the attribute pops. The cache is walked through a copy of
    // tex_list, so freeing an entry does not disturb the loop. Filters and the working folder are
    // restored before the temporary folder is removed.
    void TearDown() override {
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        if (FixedFunctionContext()) {
            glPopClientAttrib();
            glPopAttrib();
        }
        // Textures made here leave the cache so other tests cannot pick them up.
        for (auto& tex : std::list(TTexture::tex_list))
            if (tex->file_abs.starts_with(dir) || made.count(tex)) tex->FreeTexture();
        TTextureFilter::filter_list = saved_filters;
        ChangeDir(saved_dir);
        std::filesystem::remove_all(dir);
    }

    // Writes a PNG in the working folder: with alpha when format is RGBA8888.
    void WriteImage(const std::string& name, int width, int height, PixelFormat format,
                    const PixelRule& rule) {
        // Only the first BytesPerPixel channels of each rule colour are written. An RGB888 image
        // therefore drops the alpha the rule returns.
        auto pixmap = CreatePixmap(width, height, format);
        const int step = BytesPerPixel(format);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Rgba c = rule(x, y);
                uint8_t* p = pixmap->PixelPtr(x, y);
                for (int i = 0; i < step; ++i)
                    p[i] = static_cast<uint8_t>(c[i]);
            }
        ASSERT_TRUE(SavePixmapPNG(pixmap, name));
    }

    void WriteSolid(const std::string& name, int width, int height,
                    Rgba colour = {90, 60, 30, 255}) {
        // RGB888, so the image has no alpha channel whatever the colour's fourth value.
        WriteImage(name, width, height, PixelFormat::RGB888, [=](int, int) { return colour; });
    }

    // Records a texture that does not come from a file in the folder, so that TearDown frees it
    // too.
    std::shared_ptr<TTexture> Made(std::shared_ptr<TTexture> tex) {
        made.insert(tex);
        return tex;
    }

    // The absolute path of the temporary folder, used to pick out the cached textures loaded from
    // it.
    std::string dir;
    std::string saved_dir;
    std::list<std::shared_ptr<TTextureFilter>> saved_filters;
    // The textures registered through Made.
    std::set<std::shared_ptr<TTexture>> made;
};

// The cache is keyed on file and flags. ScaleTexture(2, 4) stores 1/2 and 1/4, after which a load
// of the same file and flags gives a new texture. A freed texture has no frames or pixmap, and the
// next load builds another one.
TEST_F(TextureTest, CacheSharesOneTextureUntilItsSettingsChange) {
    WriteSolid("a.png", 8, 8);
    auto first = LoadTexture("a.png", 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LoadTexture("a.png", 1), first);
    EXPECT_NE(LoadTexture("a.png", 2), first); // other flags, other key

    ScaleTexture(first, 2, 4);
    EXPECT_EQ(first->u_scale, 0.5f);
    EXPECT_EQ(first->v_scale, 0.25f);
    auto second = LoadTexture("a.png", 1);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);

    FreeTexture(second);
    EXPECT_TRUE(second->frame_textures.empty());
    EXPECT_EQ(second->pixmap, nullptr);
    EXPECT_EQ(BackBufferToTex(second, 0, 0), 0); // no names left: nothing to copy into
    auto third = LoadTexture("a.png", 1);
    EXPECT_NE(third, second);
}

// Clearing the world's textures gives their video memory back.
TEST_F(TextureTest, ClearingTexturesDeletesTheirGLObjects) {
    WriteSolid("a.png", 8, 8);
    auto tex = LoadTexture("a.png", 1);
    ASSERT_NE(tex, nullptr);
    // The name is taken before clearing, because ClearWorld empties frame_textures.
    const GLuint name = render::TextureName(tex->frame_textures[0]);
    EXPECT_EQ(glIsTexture(name), GL_TRUE);
    ClearWorld(0, 0, 1);
    EXPECT_TRUE(tex->frame_textures.empty());
    EXPECT_EQ(glIsTexture(name), GL_FALSE);
}

// PositionTexture stores the negated offsets: 0.25 becomes -0.25 and 0 becomes -0.0.
TEST_F(TextureTest, SettersStoreTheirValues) {
    auto tex = Made(CreateTexture(4, 4, 1, 1));
    PositionTexture(tex, 0.25f, 0);
    RotateTexture(tex, 30);
    TextureBlend(tex, 5);
    TextureCoords(tex, 1);
    SetCubeMode(tex, 2);
    EXPECT_EQ(tex->u_pos, -0.25f);
    EXPECT_EQ(tex->v_pos, -0.0f);
    EXPECT_EQ(tex->angle, 30.0f);
    EXPECT_EQ(tex->blend, 5);
    EXPECT_EQ(tex->coords, 1);
    EXPECT_EQ(tex->cube_mode, 2);
}

// 300 x 200 is uploaded as 512 x 256, the next powers of two, and flag 1 alone makes no mipmaps.
// Frame 1 of the two-frame 3 x 1 texture is 4 x 1.
TEST_F(TextureTest, ImagesUploadAtPowerOfTwoSizes) {
    WriteSolid("odd.png", 300, 200);
    auto tex = LoadTexture("odd.png", 1);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(TextureWidth(tex), 512);
    EXPECT_EQ(TextureHeight(tex), 256);
    const TexImage image = Read2D(tex);
    EXPECT_EQ(image.width, 512);
    EXPECT_EQ(image.height, 256);
    EXPECT_EQ(CountMipmaps(tex), 0);

    auto blank = Made(CreateTexture(3, 1, 1, 2));
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->frame_textures.size(), 2u);
    EXPECT_EQ(Read2D(blank, 1).width, 4);
    EXPECT_EQ(Read2D(blank, 1).height, 1);
}

TEST_F(TextureTest, MipmappedImageUploadsEveryHalvedLevel) {
    WriteSolid("strip.png", 256, 64);
    auto tex = LoadTexture("strip.png", 8);
    ASSERT_NE(tex, nullptr);
    ASSERT_EQ(CountMipmaps(tex), 8);
    const int sizes[9][2] = {{256, 64}, {128, 32}, {64, 16}, {32, 8}, {16, 4},
                             {8, 2},    {4, 1},    {2, 1},   {1, 1}};
    for (int level = 0; level <= 8; ++level) {
        const TexImage image = Read2D(tex, 0, level);
        EXPECT_EQ(image.width, sizes[level][0]) << level;
        EXPECT_EQ(image.height, sizes[level][1]) << level;
        EXPECT_EQ(MipmapWidth(tex, level), sizes[level][0]) << level;
        EXPECT_EQ(MipmapHeight(tex, level), sizes[level][1]) << level;
    }
    EXPECT_EQ(MipmapWidth(tex, 9), 0);
    EXPECT_EQ(MipmapHeight(tex, -1), 0);
}

TEST_F(TextureTest, FiltersAddFlagsToMatchingNames) {
    WriteSolid("f.png", 16, 16);
    WriteSolid("glass_f.png", 16, 16);
    // An empty filter matches every name: flags 1 | 9 give 9, and 16 x 16 gets 4 levels below its
    // base.
    TextureFilter("", 9);
    auto filtered = LoadTexture("f.png", 1);
    ASSERT_NE(filtered, nullptr);
    EXPECT_EQ(filtered->flags, 9);
    EXPECT_EQ(CountMipmaps(filtered), 4);

    ClearTextureFilters();
    TextureFilter("glass", 2);
    // The flags are now 1 instead of 9, so this is a different cache key and a new texture.
    auto plain = LoadTexture("f.png", 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain, filtered);
    EXPECT_EQ(plain->flags, 1);
    EXPECT_EQ(CountMipmaps(plain), 0);
    // "glass" matches only glass_f.png, whose flags become 1 | 2 = 3.
    EXPECT_EQ(LoadTexture("glass_f.png", 1)->flags, 3);
}

TEST_F(TextureTest, MissingDirectoryFallsBackToTheBareName) {
    WriteImage("wall.png", 2, 1, PixelFormat::RGB888, [](int x, int) {
        return x == 0 ? Rgba{0, 0, 0, 255} : Rgba{200, 10, 0, 255};
    });
    // Directories that do not exist, written with either slash, are dropped and the bare name is
    // found in the working folder. Flag 4 masks the black texel.
    for (const std::string name : {"textures\\wall.png", "textures/wall.png", "a\\b/wall.png"}) {
        auto tex = LoadTexture(name, 4);
        ASSERT_NE(tex, nullptr) << name;
        EXPECT_EQ(tex->file, "wall.png");
        EXPECT_EQ(TextureName(tex), dir + "/wall.png");
        const TexImage image = Read2D(tex);
        EXPECT_EQ(image.At(0, 0)[3], 0) << "black is masked";
        EXPECT_EQ(image.At(1, 0), (Rgba{200, 10, 0, 255}));
    }
}

TEST_F(TextureTest, FileNamesBecomeAbsolutePaths) {
    WriteSolid("abs.png", 4, 4);
    EXPECT_EQ(TextureName(LoadTexture(dir + "/abs.png", 1)), dir + "/abs.png");
    // Backslashes become slashes. A drive-letter path stays as it is, while a relative one is
    // joined to the working folder.
    EXPECT_EQ(TTexture::FileAbs("C:\\media\\x.png"), "C:/media/x.png");
    EXPECT_EQ(TTexture::FileAbs("sub\\x.png"), dir + "/sub/x.png");
}

// The damaged file has a PNG signature followed by text. Both loads must give null, log messages
// naming the file, and leave nothing in the cache. The debug log setting is restored before the
// checks.
TEST_F(TextureTest, MissingAndDamagedFilesGiveNoneAndAMessage) {
    WriteSolid("good.png", 4, 4);
    {
        std::ofstream damaged("damaged.png", std::ios::binary);
        damaged << "\x89PNG\r\n\x1a\n this is not an image";
    }
    const bool was_enabled = DebugLogEnabled();
    EnableDebugLog(true);
    testing::internal::CaptureStderr();
    auto missing = LoadTexture("media\\missing.png", 1);
    auto damaged = LoadTexture("damaged.png", 1);
    const std::string log = testing::internal::GetCapturedStderr();
    EnableDebugLog(was_enabled);

    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(damaged, nullptr);
    EXPECT_NE(log.find("ERROR: Cannot find texture: missing.png"), std::string::npos) << log;
    EXPECT_NE(log.find("damaged.png"), std::string::npos) << log;
    for (const auto& tex : TTexture::tex_list)
        EXPECT_NE(tex->file, "damaged.png");
}

// The RGB file keeps no alpha, because WriteImage writes only three bytes per pixel.
TEST_F(TextureTest, AlphaFlagDerivesAlphaOnlyForImagesWithoutIt) {
    const PixelRule rule = [](int x, int) {
        return x == 0 ? Rgba{30, 60, 100, 17} : Rgba{255, 255, 254, 17};
    };
    WriteImage("rgb.png", 2, 1, PixelFormat::RGB888, rule);
    WriteImage("rgba.png", 2, 1, PixelFormat::RGBA8888, rule);

    const TexImage derived = Read2D(LoadTexture("rgb.png", 2));
    // Flag 2 takes the mean of red, green and blue. (255 + 255 + 254) / 3 = 254.67 truncates to
    // 254 for the second texel.
    EXPECT_EQ(derived.At(0, 0), (Rgba{30, 60, 100, 63})); // 190 / 3, truncated
    EXPECT_EQ(derived.At(1, 0), (Rgba{255, 255, 254, 254}));

    const TexImage kept = Read2D(LoadTexture("rgba.png", 2));
    EXPECT_EQ(kept.At(0, 0)[3], 17);

    const TexImage masked = Read2D(LoadTexture("rgba.png", 4)); // the mask overrides file alpha
    EXPECT_EQ(masked.At(0, 0)[3], 255);
}

// A 4 x 2 sheet of 32 x 32 frames, each filled with a colour naming its number.
Rgba FrameColour(int frame) { return {frame * 20, 255 - frame * 20, 7, 255}; }

// The sheet holds 4 x 2 frames numbered row by row, frame = y / 32 * 4 + x / 32. Each frame is
// checked at its centre texel, which is the same whichever way up the rows are stored. Starting at
// 7 with count 2 gives 7 then 0, and starting at 9 gives 9 mod 8 = 1.
TEST_F(TextureTest, AnimTextureReadsFramesRowByRow) {
    WriteImage("sheet.png", 128, 64, PixelFormat::RGB888,
               [](int x, int y) { return FrameColour(y / 32 * 4 + x / 32); });
    struct Case {
        int first, count;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {5, 2, {5, 6}},
        {3, 2, {3, 4}}, // next row
        {7, 2, {7, 0}}, // past the last row: back to the top
        {9, 1, {1}},    // first frame past the sheet wraps too
    };
    for (const Case& c : cases) {
        auto tex = Made(LoadAnimTexture("sheet.png", 1, 32, 32, c.first, c.count));
        ASSERT_NE(tex, nullptr);
        ASSERT_EQ(tex->no_frames, c.count);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(Read2D(tex, i).At(16, 16), FrameColour(c.frames[i])) << c.first << " " << i;
        // Freed at once, so the next case loads the sheet afresh.
        tex->FreeTexture();
    }
}

// The 64 x 32 sheet holds two 32 x 32 frames. Frames wider or taller than the sheet, a zero or
// negative size, a negative first frame, a zero count or more than two frames must all give null.
// CreateTexture with a zero width or zero frames gives null too.
TEST_F(TextureTest, AnimTextureRejectsFramesThatDoNotFit) {
    WriteSolid("small.png", 64, 32);
    const int bad[][4] = {
        {128, 32, 0, 1}, {32, 64, 0, 1}, {0, 32, 0, 1},  {32, -1, 0, 1},
        {32, 32, -1, 1}, {32, 32, 0, 0}, {32, 32, 0, 3}, // the sheet holds two frames
    };
    for (const auto& b : bad)
        EXPECT_EQ(LoadAnimTexture("small.png", 1, b[0], b[1], b[2], b[3]), nullptr)
            << b[0] << " " << b[1] << " " << b[2] << " " << b[3];
    EXPECT_EQ(CreateTexture(0, 16), nullptr);
    EXPECT_EQ(CreateTexture(16, 16, 1, 0), nullptr);
}

// Fills the window black, then the top-left size x size corner with inside, with
// marker rows on its bottom (GL row y0) and top edges.
void PaintBackBuffer(int size, const Rgba& inside) {
    // GL rows count from the bottom of the 600-row window, so the top-left square starts at row
    // y0. For size 256 that is row 344.
    const int y0 = 600 - size;
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // glClear honours the scissor box, so each fill clears only its own rectangle.
    glEnable(GL_SCISSOR_TEST);
    const auto fill = [](int x, int y, int w, int h, const Rgba& c) {
        glScissor(x, y, w, h);
        glClearColor(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    fill(0, 0, 800, 600, {0, 0, 0, 255});
    fill(0, y0, size, size, inside);
    // A green row along the square's bottom edge and a blue row along the window's top edge, so
    // the tests can tell which way up the copy lands.
    fill(0, y0, size, 1, {0, 255, 0, 255});
    fill(0, 599, size, 1, {0, 0, 255, 255});
}

// The copy takes the window's top 256 rows. Texel row 0 is window row 344 (green) and row 255 is
// window row 599 (blue). The texture has a single frame, so frame 1 is ignored.
TEST_F(TextureTest, BackBufferToTexCopiesTheTopRowsOfTheWindow) {
    auto tex = Made(CreateTexture(256, 256, 1, 1));
    ASSERT_NE(tex, nullptr);
    PaintBackBuffer(256, {255, 0, 0, 255});
    EXPECT_EQ(BackBufferToTex(tex, 0, 0), 0);
    EXPECT_EQ(BackBufferToTex(tex, 0, 1), 0); // no such frame: ignored

    const TexImage image = Read2D(tex);
    ASSERT_EQ(image.width, 256);
    ASSERT_EQ(image.height, 256);
    EXPECT_EQ(image.At(0, 0), (Rgba{0, 255, 0, 255}));     // window row 344
    EXPECT_EQ(image.At(255, 255), (Rgba{0, 0, 255, 255})); // window row 599
    EXPECT_EQ(image.At(255, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(image.At(128, 254), (Rgba{255, 0, 0, 255}));
}

// The targets that faces 0 to 5 of a loaded strip go to, in order.
const GLenum load_targets[6] = {
    GL_TEXTURE_CUBE_MAP_NEGATIVE_X, GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_POSITIVE_X,
    GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
};
// The same as load_targets except that faces 4 and 5 swap: a copied face 4 goes to -Y and face 5
// to +Y.
const GLenum copy_targets[6] = {
    GL_TEXTURE_CUBE_MAP_NEGATIVE_X, GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_POSITIVE_X,
    GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, GL_TEXTURE_CUBE_MAP_POSITIVE_Y,
};

// Face 0 is (0, 250, 128) and face 5 is (200, 50, 128), so every face differs.
Rgba FaceColour(int face) { return {40 * face, 250 - 40 * face, 128, 255}; }

TEST_F(TextureTest, BackBufferToTexWritesEachCubeFaceToItsTarget) {
    // Flag 128 makes a cube map with one frame. Each face is painted, selected with SetCubeFace
    // and copied before the next is painted.
    auto cube = Made(CreateTexture(64, 64, 128, 1));
    ASSERT_NE(cube, nullptr);
    ASSERT_EQ(cube->frame_textures.size(), 1u);
    EXPECT_EQ(TextureWidth(cube), 64);
    for (int face = 0; face < 6; ++face) {
        PaintBackBuffer(64, FaceColour(face));
        SetCubeFace(cube, face);
        BackBufferToTex(cube, 0, 0);
    }
    for (int face = 0; face < 6; ++face) {
        const TexImage image = ReadTexture(
            GL_TEXTURE_CUBE_MAP, render::TextureName(cube->frame_textures[0]), copy_targets[face]);
        ASSERT_EQ(image.width, 64);
        EXPECT_EQ(image.At(32, 32), FaceColour(face)) << face;
    }
}

TEST_F(TextureTest, CubeStripLoadsEachFaceToItsTarget) {
    // A 96 x 16 strip is cut into six 16 x 16 faces, one per 16-pixel column band.
    WriteImage("cube.png", 6 * 16, 16, PixelFormat::RGB888,
               [](int x, int) { return FaceColour(x / 16); });
    auto cube = LoadTexture("cube.png", 128);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->no_frames, 1);
    EXPECT_EQ(CountMipmaps(cube), 0);
    for (int face = 0; face < 6; ++face) {
        const TexImage image = ReadTexture(
            GL_TEXTURE_CUBE_MAP, render::TextureName(cube->frame_textures[0]), load_targets[face]);
        ASSERT_EQ(image.width, 16);
        EXPECT_EQ(image.At(8, 8), FaceColour(face)) << face;
    }
    // A 5 x 4 image cannot be cut into six faces and loads as null.
    WriteSolid("narrow.png", 5, 4);
    EXPECT_EQ(LoadTexture("narrow.png", 128), nullptr);
}

} // namespace
