// The shader pairs under assets/shaders build under a real context and expose exactly the
// uniforms and attribute locations the game sets and feeds, so a renamed uniform or a moved
// attribute fails here instead of silently drawing nothing.

#include "render/shader.h"
#include "support/gl_context.h"

#include <glad/gl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A uniform the game sets, by name and GL type.
struct ExpectedUniform {
    std::string name;
    GLenum type;
};

// An attribute the game feeds, by location and GL type; names are not checked.
struct ExpectedAttribute {
    GLint location;
    GLenum type;
};

// One vertex/fragment pair to build from assets/shaders and what it must expose.
struct ExpectedProgram {
    const char* vertex;
    const char* fragment;
    std::vector<ExpectedUniform> uniforms;
    std::vector<ExpectedAttribute> attributes;
    // GL_NONE means the program must contain no 2D or cube sampler at all.
    GLenum samplerType;  ///< the one texture the program reads; its sampler must default to unit 0
};

// Lets gtest name a failing case by its file pair.
void PrintTo(const ExpectedProgram& c, std::ostream* os) {
    *os << c.vertex << " with " << c.fragment;
}

std::string shaderPath(const char* file) {
    // KELVARN_SOURCE_DIR is a build-time macro, so the test reads the shaders in the source tree,
    // not copies.
    return std::string(KELVARN_SOURCE_DIR) + "/assets/shaders/" + file;
}

// Uniforms shared by the static cel program; the animation entry repeats them and adds
// tweenFactor.
const std::vector<ExpectedUniform> kCelUniforms = {
    {"projectionMatrix", GL_FLOAT_MAT4}, {"viewMatrix", GL_FLOAT_MAT4},
    {"modelMatrix", GL_FLOAT_MAT4},      {"brightness", GL_FLOAT},
    {"textureDiffuse1", GL_SAMPLER_2D},
};

// Locations 0 and 1 are vec3 and location 2 is vec2; the animation entry adds 5 and 6 as vec3.
const std::vector<ExpectedAttribute> kModelAttributes = {
    {0, GL_FLOAT_VEC3}, {1, GL_FLOAT_VEC3}, {2, GL_FLOAT_VEC2}};

const std::vector<ExpectedProgram> kPrograms = {
    {"celShader.vert", "celShader.frag", kCelUniforms, kModelAttributes, GL_SAMPLER_2D},
    {"edgeDetectionShader.vert",
     "edgeDetectionShader.frag",
     {{"inkShare", GL_FLOAT}},
     {{0, GL_FLOAT_VEC2}, {1, GL_FLOAT_VEC2}},
     GL_SAMPLER_2D},
    {"edgeDetectionShader.vert",
     "upscaleShader.frag",
     {},
     {{0, GL_FLOAT_VEC2}, {1, GL_FLOAT_VEC2}},
     GL_SAMPLER_2D},
    {"animationShader.vert",
     "celShader.frag",
     {{"projectionMatrix", GL_FLOAT_MAT4},
      {"viewMatrix", GL_FLOAT_MAT4},
      {"modelMatrix", GL_FLOAT_MAT4},
      {"tweenFactor", GL_FLOAT},
      {"brightness", GL_FLOAT},
      {"textureDiffuse1", GL_SAMPLER_2D}},
     {{0, GL_FLOAT_VEC3},
      {1, GL_FLOAT_VEC3},
      {2, GL_FLOAT_VEC2},
      {5, GL_FLOAT_VEC3},
      {6, GL_FLOAT_VEC3}},
     GL_SAMPLER_2D},
    {"skyboxShader.vert",
     "skyboxShader.frag",
     {{"viewMatrix", GL_FLOAT_MAT4}, {"projectionMatrix", GL_FLOAT_MAT4}},
     {{0, GL_FLOAT_VEC3}},
     GL_SAMPLER_CUBE},
    {"particleShader.vert",
     "particleShader.frag",
     {{"offset", GL_FLOAT_VEC3},
      {"color", GL_FLOAT_VEC4},
      {"viewMatrix", GL_FLOAT_MAT4},
      {"projectionMatrix", GL_FLOAT_MAT4}},
     {{0, GL_FLOAT_VEC4}},
     GL_NONE},
    {"text.vert",
     "text.frag",
     {{"projection", GL_FLOAT_MAT4}, {"textColor", GL_FLOAT_VEC3}},
     {{0, GL_FLOAT_VEC4}},
     GL_SAMPLER_2D},
    {"lineShader.vert",
     "lineShader.frag",
     {{"viewProjection", GL_FLOAT_MAT4}},
     {{0, GL_FLOAT_VEC3}, {1, GL_FLOAT_VEC3}},
     GL_NONE},
};

// An active uniform as the linked program reports it, with the location looked up by name.
struct ActiveUniform {
    std::string name;
    GLenum type;
    GLint location;
};

// Walks the program's active uniforms by index. Names longer than 255 characters would be cut at
// the 256-byte buffer; the reported length is not kept.
std::vector<ActiveUniform> activeUniforms(GLuint program) {
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    std::vector<ActiveUniform> result;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLint size = 0;
        GLenum type = GL_NONE;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type,
                           name);
        // Looking up the location by the returned name gives -1 only if the name does not resolve,
        // which the test treats as a failure.
        result.push_back({name, type, glGetUniformLocation(program, name)});
    }
    return result;
}

struct ActiveAttribute {
    std::string name;
    GLenum type;
    GLint location;
};

// Same walk as activeUniforms, over attributes.
std::vector<ActiveAttribute> activeAttributes(GLuint program) {
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
    std::vector<ActiveAttribute> result;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLint size = 0;
        GLenum type = GL_NONE;
        glGetActiveAttrib(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type,
                          name);
        result.push_back({name, type, glGetAttribLocation(program, name)});
    }
    return result;
}

// Only these two sampler types are counted; a program with any other sampler type would pass the
// sampler check.
bool isSampler(GLenum type) {
    return type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE;
}

class ShaderProgramTest : public testing::TestWithParam<ExpectedProgram> {
protected:
    GlContext context_;
};

TEST_P(ShaderProgramTest, LinksWithTheUniformsAndAttributesTheGameUses) {
    const ExpectedProgram& expected = GetParam();
    // Shader builds from the real files, so a broken asset fails here.
    Shader shader(shaderPath(expected.vertex).c_str(), shaderPath(expected.fragment).c_str());
    ASSERT_NE(shader.id, 0u);
    GLint linked = 0;
    glGetProgramiv(shader.id, GL_LINK_STATUS, &linked);
    ASSERT_TRUE(linked);

    std::vector<ActiveUniform> uniforms = activeUniforms(shader.id);
    // Every expected uniform must appear at least once with the right type and a usable location.
    // Extra uniforms in the program are allowed.
    for (const ExpectedUniform& uniform : expected.uniforms) {
        bool found = false;
        for (const ActiveUniform& actual : uniforms) {
            if (actual.name == uniform.name) {
                found = true;
                EXPECT_EQ(actual.type, uniform.type) << uniform.name;
                EXPECT_GE(actual.location, 0) << uniform.name;
            }
        }
        EXPECT_TRUE(found) << expected.vertex << " + " << expected.fragment
                           << " lacks active uniform " << uniform.name;
    }

    // The game binds one texture at most and sets no sampler on unit 0 programs: exactly one
    // sampler, reading unit 0 as linked.
    std::vector<const ActiveUniform*> samplers;
    for (const ActiveUniform& actual : uniforms) {
        if (isSampler(actual.type)) {
            samplers.push_back(&actual);
        }
    }
    // The value read back is the sampler's linked default. The game never sets it, so it must be
    // 0.
    if (expected.samplerType == GL_NONE) {
        EXPECT_TRUE(samplers.empty());
    } else {
        ASSERT_EQ(samplers.size(), 1u);
        EXPECT_EQ(samplers[0]->type, expected.samplerType);
        GLint unit = -1;
        glGetUniformiv(shader.id, samplers[0]->location, &unit);
        EXPECT_EQ(unit, 0);
    }

    std::vector<ActiveAttribute> attributes = activeAttributes(shader.id);
    // The attribute count must match exactly, so an extra attribute fails even when every expected
    // location is found.
    EXPECT_EQ(attributes.size(), expected.attributes.size());
    for (const ExpectedAttribute& attribute : expected.attributes) {
        bool found = false;
        for (const ActiveAttribute& actual : attributes) {
            // Matched by location, so renaming an attribute in GLSL does not fail the test, but
            // moving it does.
            if (actual.location == attribute.location) {
                found = true;
                EXPECT_EQ(actual.type, attribute.type) << "location " << attribute.location;
            }
        }
        EXPECT_TRUE(found) << expected.vertex << " reads nothing at location "
                           << attribute.location;
    }
}

INSTANTIATE_TEST_SUITE_P(AllPairs, ShaderProgramTest, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<ExpectedProgram>& info) {
                             // Named after its vertex shader, and its fragment shader when the
                             // two differ.
                             const std::string vertex = info.param.vertex;
                             const std::string fragment = info.param.fragment;
                             // gtest case names may not contain dots, so each file name is cut at
                             // its first '.': celShader with celShader gives "celShader", and
                             // edgeDetectionShader with upscaleShader gives
                             // "edgeDetectionShader_upscaleShader".
                             const std::string name = vertex.substr(0, vertex.find('.'));
                             const std::string other = fragment.substr(0, fragment.find('.'));
                             return other == name ? name : name + "_" + other;
                         });

// The animation program is never given a brightness; without the initialiser in celShader.frag
// every raccoon would be drawn black.
TEST(ShaderProgramBrightness, BothCelProgramsStartAtFullBrightness) {
    GlContext context;
    for (const char* vertex : {"celShader.vert", "animationShader.vert"}) {
        Shader shader(shaderPath(vertex).c_str(), shaderPath("celShader.frag").c_str());
        GLfloat brightness = 0.0f;
        // Read straight after linking, without use() or any setter, so the value seen is the
        // initialiser in the GLSL.
        glGetUniformfv(shader.id, glGetUniformLocation(shader.id, "brightness"), &brightness);
        EXPECT_EQ(brightness, 1.0f) << vertex;
    }
}

}  // namespace
