// The back end a run chose draws on the context it needs: VANTOR_RENDERER=shaders
// opens an OpenGL 3.3 core-profile context, =gles an OpenGL ES 3.0 one, where no
// fixed-function call does anything.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gl_helpers.h"
#include "platform/display.h"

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
