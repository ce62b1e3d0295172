#include "render/shader.h"

#include "support/gl_context.h"
#include "support/test_util.h"

#include <glad/gl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

namespace {

const char* kVertex = R"(#version 430 core
layout(location = 0) in vec3 position;
uniform mat4 modelMatrix;
out vec3 worldPosition;
void main() {
    worldPosition = position;
    gl_Position = modelMatrix * vec4(position, 1.0);
})";

const char* kFragment = R"(#version 430 core
in vec3 worldPosition;
uniform float brightness;
out vec4 fragColor;
void main() { fragColor = vec4(worldPosition * brightness, 1.0); })";

// Every fatal path of program building: the exact stdout line, exit status 1, no wait.
// The death test re-runs in a fresh process with its own temp folder, so paths match by name.
struct BrokenPair {
    const char* name;
    const char* vertex;    // nullptr: file missing; kFolder: a folder in its place
    const char* fragment;  // the same
    const char* expected;  // regex over stdout
};

void PrintTo(const BrokenPair& c, std::ostream* os) {
    *os << c.name;
}

const char* const kFolder = "(a folder)";

void place(const TempDir& dir, const char* name, const char* content) {
    if (content == kFolder) {
        std::filesystem::create_directories(dir.file(name));
    } else if (content) {
        dir.write(name, content);
    }
}

class ShaderFailureTest : public testing::TestWithParam<BrokenPair> {};

TEST_P(ShaderFailureTest, ReportsAndExitsWithOne) {
    const BrokenPair& pair = GetParam();
    TempDir dir;
    std::string vertexPath = dir.file("pair.vert");
    std::string fragmentPath = dir.file("pair.frag");
    place(dir, "pair.vert", pair.vertex);
    place(dir, "pair.frag", pair.fragment);
    EXPECT_EXIT(
        {
            stdoutToStderr();
            GlContext gl;
            Shader shader(vertexPath.c_str(), fragmentPath.c_str());
        },
        testing::ExitedWithCode(1), pair.expected);
}

// The temp folder of a path in a message, as the platform writes it: "/tmp/kelvarn-1/" or
// "C:\users\me\Temp\kelvarn-1\" (gtest's own regular expressions on Windows have no
// bracket expressions, and their '.' stops at a newline).
#ifdef _WIN32
#define IN_TEMP_FOLDER "\\w:\\\\.*\\\\"
#else
#define IN_TEMP_FOLDER "/[^\n]*/"
#endif

const BrokenPair kBrokenPairs[] = {
    {"MissingVertexFile", nullptr, kFragment,
     "^ERROR: Failed to open shader file" IN_TEMP_FOLDER "pair\\.vert\n$"},
    // The message names the file that is really missing.
    {"MissingFragmentFile", kVertex, nullptr,
     "^ERROR: Failed to open shader file" IN_TEMP_FOLDER "pair\\.frag\n$"},
    {"FragmentFileIsAFolder", kVertex, kFolder,
     "^ERROR: Failed to open shader file" IN_TEMP_FOLDER "pair\\.frag\n$"},
    {"VertexSyntaxError", "#version 430 core\nvoid main() { gl_Position = vec4(1.0) }", kFragment,
     "^ERROR: Failed to compile vertex shader\n.*error.*\n"
     "ERROR: Shader failed to compile at path: " IN_TEMP_FOLDER "pair\\.vert\n$"},
    {"FragmentSyntaxError", kVertex, "#version 430 core\nout vec4 c;\nvoid main() { c = 1.0 }",
     "^ERROR: Failed to compile fragment shader\n.*error.*\n"
     "ERROR: Shader failed to compile at path: " IN_TEMP_FOLDER "pair\\.frag\n$"},
    // The fragment stage reads an input the vertex stage never writes.
    {"LinkError", "#version 430 core\nvoid main() { gl_Position = vec4(0.0); }",
     "#version 430 core\nin vec3 missing;\nout vec4 c;\nvoid main() { c = vec4(missing, 1.0); }",
     "^ERROR: Failed to link shader program\n.*\n"
     "ERROR: Shader program failed to link at paths: " IN_TEMP_FOLDER "pair\\.vert, " IN_TEMP_FOLDER
     "pair\\.frag\n$"},
};

INSTANTIATE_TEST_SUITE_P(Shader, ShaderFailureTest, testing::ValuesIn(kBrokenPairs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Shader, GoodPairLinksAndSettersReachTheProgram) {
    GlContext gl;
    TempDir dir;
    Shader shader(dir.write("good.vert", kVertex).c_str(),
                  dir.write("good.frag", kFragment).c_str());
    ASSERT_NE(shader.id, 0u);
    GLint linked = 0;
    glGetProgramiv(shader.id, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);

    shader.use();
    shader.setFloat("brightness", 0.75f);
    GLfloat value = 0.0f;
    glGetUniformfv(shader.id, glGetUniformLocation(shader.id, "brightness"), &value);
    EXPECT_EQ(value, 0.75f);

    // A name the program does not declare changes nothing and raises no GL error.
    shader.setFloat("notDeclared", 3.0f);
    shader.setMat4("alsoMissing", glm::mat4(2.0f));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glGetUniformfv(shader.id, glGetUniformLocation(shader.id, "brightness"), &value);
    EXPECT_EQ(value, 0.75f);
}

}  // namespace
