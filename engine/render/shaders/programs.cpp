// Programs of the shader back end: compiled and linked the first time a state key
// is drawn, then kept for the context's life, so a scene pays for the states it
// uses once. A source the driver refuses is reported once, with its log.
#include <cstdio>
#include <map>
#include <string>

#include "render/shaders/shaders.h"

namespace render::shaders {
namespace {

// Keeps two caches of linked GL programs: mesh programs in a map keyed by ShaderKey, and 2D layer
// programs in a fixed 2 x 3 table. ProgramFor and Program2D generate GLSL from the shader source
// functions and hand it to Link, which runs Compile for each stage. They then read the uniform
// locations and bind samplers to texture units. Locations are read once at build time and kept in
// the returned struct, so draws set uniforms without name lookups. ForgetPrograms empties both
// caches.
std::map<ShaderKey, MeshProgram> mesh_programs;
FlatProgram programs_2d[2][3]; // by texturing and alpha test

// GL's log length counts the terminating null, so the buffer holds the whole message. With length
// 0, a one-character buffer is made and nothing is written, so printing through c_str gives an
// empty message.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return log;
}

// Returns the shader object even when compilation fails, so Link still attaches it. The link then
// fails as well and Link returns 0, so a refused source prints the compile log with its source and
// then the link log.
GLuint Compile(GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
        std::fprintf(stderr, "The driver refused a %s shader: %s\n%s\n",
                     stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                     InfoLog(shader, false).c_str(), source.c_str());
    return shader;
}

} // namespace

// 0 when the driver refuses the pair; the draws that need it are then skipped.
GLuint Link(const std::string& vertex, const std::string& fragment) {
    const GLuint program = glCreateProgram();
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Shaders attached to a program are only flagged for deletion here; GL frees them with the
    // program, so no separate handles need tracking.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    std::fprintf(stderr, "The driver could not link a shader program: %s\n",
                 InfoLog(program, true).c_str());
    glDeleteProgram(program);
    return 0;
}

namespace {

GLint Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

MeshProgram BuildMeshProgram(const ShaderKey& key) {
    MeshProgram p;
    p.id = Link(MeshVertexShader(key, Dialect()), MeshFragmentShader(key, Dialect()));
    // A failed link returns the struct with id 0, and ProgramFor caches it as it is, so that key
    // is not built again.
    if (!p.id) return p;
    const GLuint id = p.id;
    // glGetUniformLocation gives -1 for a name that this key's source does not declare or that the
    // driver dropped as unused. glUniform calls with -1 are ignored, so draws can set every field
    // without checking the key.
    p.model_view = Uniform(id, "u_model_view");
    p.projection = Uniform(id, "u_projection");
    p.normal_matrix = Uniform(id, "u_normal_matrix");
    p.scene_ambient = Uniform(id, "u_scene_ambient");
    p.material_ambient = Uniform(id, "u_material_ambient");
    p.material_diffuse = Uniform(id, "u_material_diffuse");
    p.material_specular = Uniform(id, "u_material_specular");
    p.shininess = Uniform(id, "u_shininess");
    p.light_position = Uniform(id, "u_light_position");
    p.light_diffuse = Uniform(id, "u_light_diffuse");
    p.light_specular = Uniform(id, "u_light_specular");
    p.light_attenuation = Uniform(id, "u_light_attenuation");
    p.spot_direction = Uniform(id, "u_spot_direction");
    p.spot_cos_cutoff = Uniform(id, "u_spot_cos_cutoff");
    p.spot_exponent = Uniform(id, "u_spot_exponent");
    p.fog_start = Uniform(id, "u_fog_start");
    p.fog_end = Uniform(id, "u_fog_end");
    p.fog_color = Uniform(id, "u_fog_color");
    p.color = Uniform(id, "u_color");
    // glUniform1i writes to the program in use, so the program is made current before the samplers
    // are set, and it stays current after the build.
    glUseProgram(id);
    // Sampler u_textureN is fixed to texture unit N once here, and u_texture_matrixN is stored at
    // index N; both go by unit, not by layer position.
    for (int unit = 0; unit < 8; ++unit) {
        const std::string n = std::to_string(unit);
        p.texture_matrix[unit] = Uniform(id, ("u_texture_matrix" + n).c_str());
        const GLint sampler = Uniform(id, ("u_texture" + n).c_str());
        if (sampler >= 0) glUniform1i(sampler, unit);
    }
    return p;
}

} // namespace

GlslDialect Dialect() {
    // Both stages of every program call this, so their headers always match.
    return Info().profile == Profile::ES ? GlslDialect::Es300 : GlslDialect::Core330;
}

const MeshProgram& ProgramFor(const ShaderKey& key) {
    // std::map keeps references to its values valid across later inserts, so a caller may hold the
    // returned reference until ForgetPrograms clears the map.
    auto found = mesh_programs.find(key);
    if (found != mesh_programs.end()) return found->second;
    return mesh_programs.emplace(key, BuildMeshProgram(key)).first->second;
}

const FlatProgram& Program2D(bool textured, LayerAlphaTest test) {
    // Row 0 is untextured and row 1 textured. The column is the LayerAlphaTest value as an int,
    // which has to stay within 0 to 2.
    FlatProgram& p = programs_2d[textured ? 1 : 0][static_cast<int>(test)];
    // A nonzero id marks an entry that is already built.
    if (p.id) return p;
    p.id = Link(LayerVertexShader(Dialect()), LayerFragmentShader(Dialect(), textured, test));
    p.projection = Uniform(p.id, "u_projection");
    p.alpha_reference = Uniform(p.id, "u_alpha_reference");
    glUseProgram(p.id);
    const GLint sampler = Uniform(p.id, "u_texture");
    // Only textured variants declare u_texture; untextured ones get -1 and skip the call. The
    // sampler reads unit 0.
    if (sampler >= 0) glUniform1i(sampler, 0);
    return p;
}

// Resets both caches without calling glDeleteProgram, so the next draw of each key builds its
// program again. Mesh program references taken earlier point into the cleared map.
void ForgetPrograms() {
    mesh_programs.clear();
    for (auto& row : programs_2d)
        for (FlatProgram& p : row)
            p = FlatProgram{};
}

} // namespace render::shaders
