// The shader back end's GLSL: every feature a state key can ask for compiles and
// links, in the dialect of the context (a desktop context takes both).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl_helpers.h"
#include "platform/display.h"
#include "render/shaders/shader_source.h"

namespace {

using render::GlslDialect;
using render::LightKind;
using render::ShaderKey;
using render::ShaderLayer;
using render::TexGen;

// Fills a zeroed 4096-byte buffer with the info log of a shader or of a program. The zero fill
// means an empty log comes back as an empty string, and a longer log is cut to fit the buffer.
std::string Log(GLuint object, bool program) {
    char log[4096] = {};
    if (program)
        glGetProgramInfoLog(object, sizeof log, nullptr, log);
    else
        glGetShaderInfoLog(object, sizeof log, nullptr, log);
    return log;
}

// Empty when the pair links, else the driver's complaint.
std::string LinkError(const std::string& vertex, const std::string& fragment) {
    // Compiles both stages, attaches them and links, collecting every failure on the way. A
    // compile error is followed by the stage's full source, so a broken generated shader can be
    // read in the test output. The result is empty only when both stages compile and the program
    // links.
    const GLuint program = glCreateProgram();
    std::string error;
    for (const auto& [stage, source] :
         {std::pair{GL_VERTEX_SHADER, &vertex}, std::pair{GL_FRAGMENT_SHADER, &fragment}}) {
        const GLuint shader = glCreateShader(stage);
        const char* text = source->c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint ok = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        // A failed stage is still attached, so the link then fails as well and its log is appended
        // after the compile logs.
        if (ok != GL_TRUE) error += Log(shader, false) + "\n" + *source;
        glAttachShader(program, shader);
        // The shader is flagged for deletion right after attaching; it goes away with the program
        // deleted below, so nothing leaks across keys.
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) error += Log(program, true);
    glDeleteProgram(program);
    return error;
}

// Narrows unit, blend and coords to bytes and derives the cube flag from the generator. Only the
// Reflection and Normal generators make a cube layer; Array and SphereMap layers stay 2D.
ShaderLayer Layer(int unit, int blend, TexGen gen = TexGen::Array, bool matrix = false,
                  int coords = 0) {
    ShaderLayer l;
    l.unit = static_cast<std::uint8_t>(unit);
    l.blend = static_cast<std::uint8_t>(blend);
    l.gen = gen;
    l.cube = gen == TexGen::Reflection || gen == TexGen::Normal;
    l.matrix = matrix;
    l.coords = static_cast<std::uint8_t>(coords);
    return l;
}

// Returns five keys, each switching on a group of features together so that one compile and link
// covers them all.
std::vector<ShaderKey> Keys() {
    std::vector<ShaderKey> keys;
    keys.push_back(ShaderKey{}); // unlit by lights, untextured
    ShaderKey k;
    // Every blend mode on its own layer, with both coordinate sets and matrices.
    k.layer_count = 6;
    // Layer i sits on unit i with blend mode i. Odd layers also take a texture matrix and the
    // second coordinate set; for example, layer 3 is unit 3, blend 3, matrix on, coords 1.
    for (int blend = 0; blend < 6; ++blend)
        k.layers[blend] = Layer(blend, blend, TexGen::Array, blend % 2 == 1, blend % 2);
    k.light_count = 3;
    k.lights = {LightKind::Directional, LightKind::Point, LightKind::Spot};
    k.fog = true;
    k.alpha_test = true;
    keys.push_back(k);
    // Generated coordinates: sphere map and both cube modes, eight lights, flat.
    ShaderKey g;
    g.layer_count = 3;
    g.layers[0] = Layer(0, 2, TexGen::SphereMap, true);
    g.layers[1] = Layer(2, 3, TexGen::Reflection, true);
    // Units need not be consecutive: the third layer sits on unit 7 while the second is on unit 2.
    g.layers[2] = Layer(7, 5, TexGen::Normal, true);
    g.light_count = 8;
    g.lights.fill(LightKind::Spot);
    g.flat = true;
    g.vertex_colors = true;
    keys.push_back(g);
    // Lit by ambient light alone, as the demo's full-bright surfaces: one colour per
    // draw, 2D and cube layers, fog.
    ShaderKey ambient;
    ambient.layer_count = 4;
    ambient.layers[0] = Layer(0, 2);
    ambient.layers[1] = Layer(1, 2, TexGen::SphereMap, true);
    ambient.layers[2] = Layer(2, 3, TexGen::Normal, true);
    ambient.layers[3] = Layer(3, 3, TexGen::SphereMap, true);
    ambient.flat = true;
    ambient.fog = true;
    keys.push_back(ambient);
    // The one key with lighting switched off, holding a single layer with blend mode 4.
    ShaderKey unlit;
    unlit.lighting = false;
    unlit.layer_count = 1;
    unlit.layers[0] = Layer(0, 4);
    keys.push_back(unlit);
    return keys;
}

// An ES 3.0 context can only take ES 3.00 shaders and a core 3.3 context only 330 ones. The
// fixed-function desktop context is tried with both dialects.
std::vector<GlslDialect> DialectsOfContext() {
    if (OpenDisplayContext() == DisplayContext::ES30) return {GlslDialect::Es300};
    if (OpenDisplayContext() == DisplayContext::Core33) return {GlslDialect::Core330};
    return {GlslDialect::Core330, GlslDialect::Es300};
}

// For each dialect this builds three kinds of pair. The mesh pair is built for every key. The
// layer pair is built for each of two textured settings and three alpha tests, six pairs in all.
// The whole-target copy pair is built once. Every pair must link with an empty log.
TEST(ShaderSource, EveryFeatureCompilesAndLinks) {
    for (GlslDialect dialect : DialectsOfContext()) {
        for (const ShaderKey& key : Keys())
            EXPECT_EQ(LinkError(render::MeshVertexShader(key, dialect),
                                render::MeshFragmentShader(key, dialect)),
                      "");
        for (bool textured : {false, true})
            for (auto test : {render::LayerAlphaTest::None, render::LayerAlphaTest::AtLeast,
                              render::LayerAlphaTest::Above})
                EXPECT_EQ(LinkError(render::LayerVertexShader(dialect),
                                    render::LayerFragmentShader(dialect, textured, test)),
                          "");
        EXPECT_EQ(LinkError(render::WholeTargetVertexShader(dialect),
                            render::WeightedCopyFragmentShader(dialect)),
                  "");
    }
}

} // namespace
