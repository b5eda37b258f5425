// The demo's 2D effects: the flash's rise and fall, and the text tiles' life.
#include <gtest/gtest.h>

#include <vector>

#include "programa.h"
#include "tflash.h"
#include "ttexto.h"

namespace {

class DemoEffectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        programa::estado.offset_pantalla = 100;
        programa::estado.powoffset = 0;
        ttexto::lista_textos.clear();
        BeginLumo2D();
    }
    void TearDown() override {
        EndLumo2D();
        ttexto::lista_textos.clear();
    }
};

TEST_F(DemoEffectsTest, FlashRisesToItsPeakThenFades) {
    auto flash = tflash::crea();
    EXPECT_EQ(flash->estado, 0);
    // Readings below match a peak of 0.75, a rise of 0.25 and a fall of 0.05 per update of time 1:
    // the fifth update gives 0.75 - 0.05 = 0.7.
    flash->activa(0.75f, 0.25f, 0.05f);
    std::vector<float> seen;
    for (int frame = 0; frame < 5; ++frame) {
        flash->actualiza(1.0f);
        seen.push_back(flash->alfa);
    }
    // 0.25, 0.5, 0.75, then the peak turns it to falling, then the first fall.
    EXPECT_FLOAT_EQ(seen[0], 0.25f);
    EXPECT_FLOAT_EQ(seen[1], 0.5f);
    EXPECT_FLOAT_EQ(seen[2], 0.75f);
    EXPECT_FLOAT_EQ(seen[3], 0.75f);
    EXPECT_EQ(flash->estado, 2);
    EXPECT_FLOAT_EQ(seen[4], 0.7f);
}

TEST_F(DemoEffectsTest, FlashRestartedWhileFadingRisesFromWhereItIs) {
    auto flash = tflash::crea();
    flash->activa(0.75f, 0.25f, 0.5f);
    for (int frame = 0; frame < 5; ++frame)
        flash->actualiza(1.0f); // 0.25 0.5 0.75 0.75 0.25
    ASSERT_EQ(flash->estado, 2);
    ASSERT_FLOAT_EQ(flash->alfa, 0.25f);
    // Activating during the fall switches to rising (estado 1) from the current alpha, so 0.25 +
    // 0.25 = 0.5 rather than a rise from zero.
    flash->activa(0.75f, 0.25f, 0.05f);
    EXPECT_EQ(flash->estado, 1);
    flash->actualiza(1.0f);
    EXPECT_FLOAT_EQ(flash->alfa, 0.5f);
}

TEST_F(DemoEffectsTest, FlashGoesIdleAfterDrawingOnceAtZero) {
    auto flash = tflash::crea();
    flash->estado = 2;
    flash->alfa = 0.04f;
    flash->bajada = 0.05f;
    // 0.04 - 0.05 is clamped to 0. The flash stays in the fall state for this update and goes idle
    // only on the next one.
    flash->actualiza(1.0f);
    EXPECT_FLOAT_EQ(flash->alfa, 0.0f);
    EXPECT_EQ(flash->estado, 2);
    flash->actualiza(1.0f);
    EXPECT_EQ(flash->estado, 0);
}

TEST_F(DemoEffectsTest, ATextIsSixteenBySixteenTilesInCellOrder) {
    auto image = CreateImageFromPixmap(CreatePixmap(384, 384, PixelFormat::RGBA8888), -1);
    // A 384-pixel image cut 16 by 16 gives 24-pixel cells. Frames run row by row, so the last
    // tile, frame 255, sits at cell (15, 15): 400 + 360, 10 + 360.
    ttexto::crea(image, 400, 10, 16, 16, nullptr);
    ASSERT_EQ(ttexto::lista_textos.size(), 256u);
    EXPECT_EQ(ttexto::lista_textos.front()->frame, 0);
    EXPECT_EQ(ttexto::lista_textos.back()->frame, 255);
    EXPECT_FLOAT_EQ(ttexto::lista_textos.back()->x, 400 + 15 * 24);
    EXPECT_FLOAT_EQ(ttexto::lista_textos.back()->y, 10 + 15 * 24);
}

TEST_F(DemoEffectsTest, AFlyingTileLeavesOnItsHundredAndSecondFrame) {
    auto image = CreateImageFromPixmap(CreatePixmap(48, 24, PixelFormat::RGBA8888), -1);
    // The second destruye sets the two tiles flying. The 200-frame bound ends the loop if they
    // never leave.
    ttexto::destruye(); // an empty list: nothing happens
    ttexto::crea(image, 0, 0, 2, 1, nullptr);
    ttexto::destruye();
    int frames = 0;
    while (!ttexto::lista_textos.empty() && frames < 200) {
        ttexto::actualiza(1.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 102);
}

TEST_F(DemoEffectsTest, TilesMadeAfterAnExplosionStayAssembled) {
    auto image = CreateImageFromPixmap(CreatePixmap(24, 24, PixelFormat::RGBA8888), -1);
    ttexto::crea(image, 0, 0, 1, 1, nullptr);
    ttexto::destruye();
    // The first pair of tiles is still at the front after destruye. Only the new tile is made
    // assembled (estado 0).
    ttexto::crea(image, 0, 0, 1, 1, nullptr);
    EXPECT_EQ(ttexto::lista_textos.front()->estado, 1);
    EXPECT_EQ(ttexto::lista_textos.back()->estado, 0);
}

} // namespace
