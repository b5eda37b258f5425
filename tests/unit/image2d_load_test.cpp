// 2D images made without a display: cell selection, flags and handles. Drawing
// needs the display and is covered by the GL tests.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/image2d.h"
#include "temp_path.h"
#include "vantor.h"

namespace fs = std::filesystem;

namespace {
// Each test writes its own sheet in SetUp and deletes it in TearDown.
class ImageLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A 6 x 4 sheet of 2 x 2 cells; each cell's red is its index in row order.
        PixmapPtr sheet = CreatePixmap(6, 4, PixelFormat::RGB888);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                sheet->PixelPtr(x, y)[0] = static_cast<uint8_t>(y / 2 * 3 + x / 2);
        ASSERT_TRUE(SavePixmapPNG(sheet, path_.string()));
    }
    void TearDown() override { fs::remove(path_); }

    // The name includes the test's name, so tests never share a sheet file.
    fs::path path_ =
        fs::temp_directory_path() /
        ("vantor_sheet_" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png");
};

TEST_F(ImageLoadTest, FramesAreCellsInRowOrder) {
    // Cells 2 x 2 pixels, starting at cell 2, three of them: cells 2, 3 and 4.
    ImagePtr image = LoadAnimImage(path_.string(), 2, 2, 2, 3);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->frames.size(), 3u);
    for (int frame = 0; frame < 3; ++frame) {
        // Frames come out as RGBA even though the sheet was saved as RGB.
        EXPECT_EQ(image->frames[frame]->format, PixelFormat::RGBA8888);
        EXPECT_EQ(image->frames[frame]->width, 2);
        // Pixel (1, 1) of each frame lies inside that frame's cell, so its red equals the cell
        // index 2 + frame.
        EXPECT_EQ(image->frames[frame]->PixelPtr(1, 1)[0], 2 + frame);
    }
    // Width and height report a frame's size, not the sheet's.
    EXPECT_EQ(ImageWidth(image), 2);
    EXPECT_EQ(ImageHeight(image), 2);
    DrawImage(image, 0, 0, 1); // no display: nothing happens
}

TEST_F(ImageLoadTest, CellRunsOutsideTheSheetGiveNone) {
    const struct {
        int cell_width, cell_height, first, count;
    } bad[] = {{0, 2, 0, 1},  {2, -2, 0, 1}, {7, 2, 0, 1},
               {2, 2, -1, 1}, {2, 2, 0, 0},  {2, 2, 4, 3}};
    for (const auto& b : bad)
        EXPECT_FALSE(LoadAnimImage(path_.string(), b.cell_width, b.cell_height, b.first, b.count))
            << b.cell_width << " " << b.cell_height << " " << b.first << " " << b.count;
    // All six cells are in range, so this is the largest run that loads.
    EXPECT_TRUE(LoadAnimImage(path_.string(), 2, 2, 0, 6));
    EXPECT_FALSE(LoadImage(TempPath("vantor_no_such_image.png").string()));
}

TEST_F(ImageLoadTest, FlagsAndHandles) {
    ImagePtr plain = LoadImage(path_.string());
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->flags, FILTEREDIMAGE);
    EXPECT_EQ(LoadImage(path_.string(), 0)->flags, 0);

    ImagePtr masked = LoadImage(path_.string(), MASKEDIMAGE);
    // Cell 0 has red 0 and the other channels were never set, so that pixel is black and masked
    // out.
    EXPECT_EQ(masked->frames[0]->PixelPtr(0, 0)[3], 0);   // cell 0 is black
    EXPECT_EQ(masked->frames[0]->PixelPtr(2, 0)[3], 255); // cell 1 is not

    // A plain load is one 6 x 4 frame, so its middle handle is (3, 2).
    MidHandleImage(plain);
    EXPECT_FLOAT_EQ(plain->handle_x, 3);
    EXPECT_FLOAT_EQ(plain->handle_y, 2);
    SetImageHandle(plain, 1, 5);
    EXPECT_FLOAT_EQ(plain->handle_x, 1);
    EXPECT_FLOAT_EQ(plain->handle_y, 5);
    // A null image reads as width 0, and setting a handle on null must not crash.
    EXPECT_EQ(ImageWidth(nullptr), 0);
    MidHandleImage(nullptr);
}
} // namespace
