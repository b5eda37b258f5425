// Lights against a live GL context: how lights are numbered onto GL_LIGHT0..7 in
// each pass, the limit of eight, freeing, and the GL light state an Update leaves.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <array>
#include <vector>

#include "core/light.h"
#include "core/pivot.h"
#include "gl_helpers.h"
#include "vantor.h"

namespace {

using Vec4 = std::array<float, 4>;

Vec4 LightParam(int slot, GLenum name) {
    Vec4 v = {};
    glGetLightfv(GL_LIGHT0 + slot, name, v.data());
    return v;
}

class LightTest : public ::testing::Test {
  protected:
    void SetUp() override {
        while (glGetError() != GL_NO_ERROR) // errors left by earlier tests
            continue;
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity(); // the view of a camera at the origin
        TLight::light_no = 0;
        ASSERT_EQ(TLight::no_lights, 0);
    }

    void TearDown() override {
        for (const auto& light : lights)
            FreeEntity(light);
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopAttrib();
        EXPECT_EQ(glGetError(), GL_NO_ERROR);
    }

    std::shared_ptr<TLight> Make(int light_type) {
        lights.push_back(CreateLight(light_type));
        return lights.back();
    }

    // One rendering pass over the lights, as RenderWorld makes it.
    static void Pass() {
        for (const auto& light : TLight::light_list)
            light->Update();
    }

    // Each light's red channel tells which GL light it was given.
    void ExpectSlotsInOrder(const std::vector<std::shared_ptr<TLight>>& expected) {
        for (size_t slot = 0; slot < expected.size(); ++slot) {
            EXPECT_TRUE(IsEnabled(GL_LIGHT0 + slot)) << slot;
            EXPECT_FLOAT_EQ(LightParam(slot, GL_DIFFUSE)[0], expected[slot]->red) << slot;
        }
    }

    std::vector<std::shared_ptr<TLight>> lights;
};

TEST_F(LightTest, ListOrderGivesTheGLLightInEveryPass) {
    for (int k = 0; k < 3; ++k)
        LightColor(Make(1), 50.0f * (k + 1), 0, 0);
    for (int pass = 0; pass < 2; ++pass) {
        Pass();
        ExpectSlotsInOrder(lights);
        EXPECT_EQ(TLight::light_no, 3);
    }
    // Hiding the second switches its GL light off for that pass only.
    HideEntity(lights[1]);
    Pass();
    EXPECT_TRUE(IsEnabled(GL_LIGHT0));
    EXPECT_FALSE(IsEnabled(GL_LIGHT1));
    EXPECT_TRUE(IsEnabled(GL_LIGHT2));
    ShowEntity(lights[1]);
    Pass();
    ExpectSlotsInOrder(lights);
}

TEST_F(LightTest, FreeingOneOfThreeRenumbersTheRest) {
    for (int k = 0; k < 3; ++k)
        LightColor(Make(2), 50.0f * (k + 1), 0, 0);
    Pass();
    FreeEntity(lights[0]);
    EXPECT_EQ(TLight::no_lights, 2);
    EXPECT_EQ(TLight::light_list.size(), 2u);
    EXPECT_FALSE(IsEnabled(GL_LIGHT2));
    Pass();
    ExpectSlotsInOrder({lights[1], lights[2]});
    EXPECT_FALSE(IsEnabled(GL_LIGHT2));
    // A second free of the same light gives up no second slot.
    FreeEntity(lights[0]);
    EXPECT_EQ(TLight::no_lights, 2);
}

TEST_F(LightTest, LightFreedWithItsParentGivesUpItsSlotOnce) {
    auto pivot = CreatePivot();
    lights.push_back(CreateLight(1, pivot));
    FreeEntity(pivot);
    EXPECT_EQ(TLight::no_lights, 0);
    EXPECT_TRUE(TLight::light_list.empty());
}

TEST_F(LightTest, NinthLightAndNinthCopyAreRefused) {
    for (int k = 0; k < 8; ++k)
        ASSERT_NE(Make(1), nullptr);
    EXPECT_EQ(CreateLight(1), nullptr);
    EXPECT_EQ(CopyEntity(lights[0]), nullptr);
    EXPECT_EQ(TLight::no_lights, 8);
    EXPECT_EQ(TLight::light_list.size(), 8u);
}

TEST_F(LightTest, CopyIsANewLightWithTheSameSettings) {
    auto light = Make(3);
    LightColor(light, 255, 0, 0);
    LightConeAngles(light, 20, 60);
    auto copy = std::static_pointer_cast<TLight>(CopyEntity(light));
    ASSERT_NE(copy, nullptr);
    lights.push_back(copy);
    EXPECT_EQ(TLight::no_lights, 2);
    EXPECT_EQ(EntityClass(copy), "Light");
    Pass();
    EXPECT_FLOAT_EQ(LightParam(1, GL_DIFFUSE)[0], 1.0f);
    EXPECT_FLOAT_EQ(LightParam(1, GL_SPOT_CUTOFF)[0], 30.0f);
    EXPECT_FLOAT_EQ(LightParam(1, GL_SPOT_EXPONENT)[0], 10.0f);
}

TEST_F(LightTest, UpdateSetsTheGLLightForEachType) {
    struct Case {
        int light_type;
        Vec4 position; // eye space, the view being the identity
        float linear, cutoff;
    };
    // Each light stands at user (2, 3, 4), internal (2, 3, -4).
    const Case cases[] = {
        {1, {0, 0, 1, 0}, 0.5f, 180},   // a direction: range and cone unused
        {2, {2, 3, -4, 1}, 0.02f, 180}, // a point: 1 / range attenuates
        {3, {2, 3, -4, 1}, 0.02f, 30},  // a spot: half the outer cone
    };
    for (const Case& c : cases) {
        glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.5f);
        glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180);
        TLight::light_no = 0;
        auto light = CreateLight(c.light_type);
        PositionEntity(light, 2, 3, 4);
        LightColor(light, 255, 127.5f, 0);
        LightRange(light, 50);
        LightConeAngles(light, 20, 60);
        light->Update();
        EXPECT_TRUE(IsEnabled(GL_LIGHT0));
        EXPECT_EQ(LightParam(0, GL_DIFFUSE), (Vec4{1, 0.5f, 0, 1})) << c.light_type;
        EXPECT_EQ(LightParam(0, GL_SPECULAR), (Vec4{1, 1, 1, 1})) << c.light_type;
        const Vec4 position = LightParam(0, GL_POSITION);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(position[i], c.position[i], 1e-5) << c.light_type << " " << i;
        EXPECT_FLOAT_EQ(LightParam(0, GL_LINEAR_ATTENUATION)[0], c.linear) << c.light_type;
        EXPECT_FLOAT_EQ(LightParam(0, GL_SPOT_CUTOFF)[0], c.cutoff) << c.light_type;
        FreeEntity(light);
    }
}

TEST_F(LightTest, DirectionalLightShinesAlongTheEntityForwardAxis) {
    auto light = Make(1);
    TurnEntity(light, 0, 90, 0);
    light->Update();
    // GL keeps the direction towards the light: it shines towards user -x.
    const Vec4 position = LightParam(0, GL_POSITION);
    EXPECT_NEAR(position[0], 1, 1e-5);
    EXPECT_NEAR(position[1], 0, 1e-5);
    EXPECT_NEAR(position[2], 0, 1e-5);
    EXPECT_EQ(position[3], 0);
}

TEST_F(LightTest, SpotLightPointsAlongTheEntityForwardAxis) {
    auto light = Make(3);
    light->Update();
    const Vec4 direction = LightParam(0, GL_SPOT_DIRECTION);
    EXPECT_NEAR(direction[2], -1, 1e-5); // user +z
    EXPECT_EQ(LightParam(0, GL_CONSTANT_ATTENUATION)[0], 0);
}

TEST_F(LightTest, CommandsLeaveAMissingLightAlone) {
    const std::shared_ptr<TLight> none;
    EXPECT_EQ(LightRange(none, 10), 0);
    EXPECT_EQ(LightColor(none, 1, 2, 3), 0);
    EXPECT_EQ(LightConeAngles(none, 1, 2), 0);
}

} // namespace
