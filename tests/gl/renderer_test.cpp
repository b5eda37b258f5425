// The back end a run chose draws on the context it needs: VANTOR_RENDERER=shaders
// opens an OpenGL 3.3 core-profile context, =gles an OpenGL ES 3.0 one, where no
// fixed-function call does anything.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gl_helpers.h"
#include "platform/display.h"
#include "vantor.h"

namespace {

std::string VersionString() {
    const GLubyte* text = glGetString(GL_VERSION);
    return text ? reinterpret_cast<const char*>(text) : "";
}

TEST(Renderer, ContextIsTheOneTheBackEndNeeds) {
    const std::string version = VersionString();
    switch (OpenDisplayContext()) {
    case DisplayContext::Core33:
        EXPECT_GE(GetInt(GL_MAJOR_VERSION) * 10 + GetInt(GL_MINOR_VERSION), 33) << version;
        EXPECT_TRUE(GetInt(GL_CONTEXT_PROFILE_MASK) & GL_CONTEXT_CORE_PROFILE_BIT) << version;
        EXPECT_EQ(version.rfind("OpenGL ES", 0), std::string::npos) << version;
        break;
    case DisplayContext::ES30:
        EXPECT_EQ(version.rfind("OpenGL ES 3", 0), 0u) << version;
        break;
    case DisplayContext::FixedFunction:
        EXPECT_EQ(version.rfind("OpenGL ES", 0), std::string::npos) << version;
        EXPECT_FALSE(GetInt(GL_CONTEXT_PROFILE_MASK) & GL_CONTEXT_CORE_PROFILE_BIT) << version;
        break;
    }
}

} // namespace

// A frame that asks for every kind of state: on a core or ES context any call of
// the fixed-function pipeline would raise an error, so none may be left after it.
TEST(Renderer, AFrameOfEveryFeatureRaisesNoGLError) {
    while (glGetError() != GL_NO_ERROR) {
    }
    auto cam = CreateCamera();
    CameraFogMode(cam, 1);
    CameraFogRange(cam, 1, 20);
    PositionEntity(cam, 0, 0, -5);
    std::vector<EntityPtr> made = {cam};
    for (int type = 1; type <= 3; ++type)
        made.push_back(CreateLight(type));
    auto plain = CreateTexture(8, 8, TEX_COLOR | TEX_MASKED | TEX_MIPMAPPED);
    auto sphere = CreateTexture(8, 8, TEX_COLOR | TEX_SPHERE_MAP);
    auto cube = CreateTexture(8, 8, TEX_COLOR | TEX_CUBE_MAP);
    TextureBlend(sphere, TEXBLEND_DOT3);
    RotateTexture(plain, 30);
    auto mesh = CreateCube();
    EntityTexture(mesh, plain, 0, 0);
    EntityTexture(mesh, sphere, 0, 1);
    EntityTexture(mesh, cube, 0, 2);
    EntityFX(mesh, FX_VERTEX_COLORS | FX_FLAT_SHADED | FX_NO_CULLING);
    auto sprite = CreateSprite();
    PositionEntity(sprite, 1, 0, 0);
    made.push_back(mesh);
    made.push_back(sprite);

    AntiAlias(2);
    Wireframe(1);
    RenderWorld();
    Wireframe(0);
    AntiAlias(0);
    BackBufferToTex(plain);
    SetRenderTarget(plain);
    RenderWorld();
    SetRenderTarget(nullptr);
    Text(10, 60, "engine text");
    BeginLumo2D();
    SetBlend(ALPHABLEND);
    DrawRect(10, 10, 20, 20);
    DrawText("text", 10, 40);
    Flush2D();
    SetBlend(SOLIDBLEND);
    EndLumo2D();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    for (const auto& e : made)
        FreeEntity(e);
    for (const auto& t : {plain, sphere, cube})
        FreeTexture(t);
}
