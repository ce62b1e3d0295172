/*
 * Tests the skybox loader and drawer against real image files written into a temporary folder.
 * Each face gets its own solid colour, so a swapped, missing or resized face shows up in the size
 * and colour read back from the cube map. Loader output on standard output is captured and
 * compared line for line. The draw test uses a minimal sky shader and an OffscreenTarget and reads
 * the centre pixel back.
 */
#include "render/skybox.h"

#include "render/render_test_util.h"
#include "support/gl_context.h"
#include "support/test_util.h"

#include <glad/gl.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Every face is written 8×8 unless a case asks for another size, and expectColour's buffer assumes
// this size.
constexpr int kFaceSize = 8;
// File i is read back at GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, so this order fixes which cube face
// each file must become.
const char* const kFaceFiles[6] = {"right.jpg",  "left.jpg", "top.jpg",
                                   "bottom.jpg", "back.jpg", "front.jpg"};
// All six colours differ, so a face loaded into the wrong slot fails expectColour.
const glm::ivec3 kFaceColours[6] = {{200, 30, 30},  {30, 200, 30},  {30, 30, 200},
                                    {200, 200, 30}, {30, 200, 200}, {200, 30, 200}};

// .xyww makes z/w equal 1, putting every sky fragment at the far depth of 1.0.
const char* const kSkyVertex = R"(#version 430 core
layout (location = 0) in vec3 position;
out vec3 direction;
uniform mat4 viewMatrix;
uniform mat4 projectionMatrix;
void main() {
    direction = position;
    gl_Position = (projectionMatrix * viewMatrix * vec4(position, 1.0)).xyww;
}
)";

const char* const kSkyFragment = R"(#version 430 core
in vec3 direction;
out vec4 fragColor;
uniform samplerCube sky;
void main() {
    fragColor = texture(sky, direction);
}
)";

class SkyboxTest : public testing::Test {
protected:
    // Set before loadCubemap uploads anything, so rows of any width and channel count are read
    // tightly packed.
    SkyboxTest() { glPixelStorei(GL_UNPACK_ALIGNMENT, 1); }

    // Writes a solid face; `channels` other than 3 are written as PNG under the .jpg name, which
    // the decoder recognises by content.
    void writeFace(int face, int channels = 3, glm::ivec2 size = glm::ivec2(kFaceSize)) {
        std::vector<unsigned char> pixels;
        const glm::ivec3& c = kFaceColours[face];
        for (int i = 0; i < size.x * size.y; ++i) {
            // Faces with 1 or 2 channels store only the red value, as grey.
            if (channels >= 3) {
                pixels.insert(pixels.end(),
                              {static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g),
                               static_cast<unsigned char>(c.b)});
            } else {
                pixels.push_back(static_cast<unsigned char>(c.r));
            }
            // 2- and 4-channel faces add alpha 128, so a loader that kept alpha would show it.
            if (channels == 2 || channels == 4) {
                pixels.push_back(128);
            }
        }
        std::string path = dir_.file(kFaceFiles[face]);
        // JPEG at quality 95 for three channels; otherwise PNG with a row stride of width ×
        // channels.
        int written = channels == 3
                          ? stbi_write_jpg(path.c_str(), size.x, size.y, 3, pixels.data(), 95)
                          : stbi_write_png(path.c_str(), size.x, size.y, channels, pixels.data(),
                                           size.x * channels);
        ASSERT_TRUE(written);
    }

    void writeAllFacesBut(int missing) {
        for (int face = 0; face < 6; ++face) {
            if (face != missing) {
                writeFace(face);
            }
        }
    }

    // Loads the cube map and returns what it wrote on standard output.
    std::string load(unsigned int& cubemap) {
        // The loader reports problems on standard output, so it is captured for exact comparison.
        testing::internal::CaptureStdout();
        cubemap = loadCubemap(dir_.path().string());
        return testing::internal::GetCapturedStdout();
    }

    static glm::ivec2 faceSize(unsigned int cubemap, int face) {
        glBindTexture(GL_TEXTURE_CUBE_MAP, cubemap);
        // -1 marks a face whose size query wrote nothing.
        glm::ivec2 size(-1);
        GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + face;
        glGetTexLevelParameteriv(target, 0, GL_TEXTURE_WIDTH, &size.x);
        glGetTexLevelParameteriv(target, 0, GL_TEXTURE_HEIGHT, &size.y);
        return size;
    }

    static void expectColour(unsigned int cubemap, int face, const glm::ivec3& expected) {
        glBindTexture(GL_TEXTURE_CUBE_MAP, cubemap);
        // Sized for an 8×8 face, so only call this once the face is known to have that size.
        std::vector<unsigned char> pixels(kFaceSize * kFaceSize * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGB, GL_UNSIGNED_BYTE,
                      pixels.data());
        for (int channel = 0; channel < 3; ++channel) {
            // JPEG is lossy; a solid face comes back within a few steps.
            EXPECT_NEAR(pixels[channel], expected[channel], 8) << kFaceFiles[face];
            // Checks the first and the last pixel, which spans the whole face.
            EXPECT_NEAR(pixels[pixels.size() - 3 + channel], expected[channel], 8);
        }
    }

    // As the loader names it: the folder, a slash and the file, on Windows too.
    std::string facePath(int face) const { return dir_.path().string() + "/" + kFaceFiles[face]; }

    GlContext context_;
    TempDir dir_;
};

TEST_F(SkyboxTest, AllSixFacesHoldTheirImages) {
    writeAllFacesBut(-1);
    unsigned int cubemap = 0;

    // A clean load prints nothing.
    EXPECT_EQ(load(cubemap), "");

    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &bound);
    // The loader leaves the new cube map bound, and the parameter queries below rely on that
    // binding.
    EXPECT_EQ(static_cast<unsigned int>(bound), cubemap);
    for (int face = 0; face < 6; ++face) {
        EXPECT_EQ(faceSize(cubemap, face), glm::ivec2(kFaceSize));
        expectColour(cubemap, face, kFaceColours[face]);
    }
    GLint wrap = 0;
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, &wrap);
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(filter, GL_LINEAR);
}

TEST_F(SkyboxTest, MissingRightFaceWritesOneLineAndReadsNoOtherFace) {
    writeAllFacesBut(0);
    unsigned int cubemap = 0;

    // A missing first face gives exactly one line with the path as the loader builds it.
    EXPECT_EQ(load(cubemap), "Cubemap texture failed to load at path: " + facePath(0) + "\n");

    for (int face = 0; face < 6; ++face) {
        // Even the five faces that exist end up with no storage: a missing first face leaves the
        // whole cube empty.
        EXPECT_EQ(faceSize(cubemap, face), glm::ivec2(0)) << kFaceFiles[face];
    }
}

TEST_F(SkyboxTest, MissingLaterFaceWritesItsLineAndTakesTheSizeOfTheFaceBefore) {
    writeAllFacesBut(1);
    unsigned int cubemap = 0;

    EXPECT_EQ(load(cubemap), "Cubemap texture failed to load at path: " + facePath(1) + "\n");

    // The missing face still gets storage at the size of the face loaded before it (8×8), so the
    // cube stays complete.
    EXPECT_EQ(faceSize(cubemap, 1), glm::ivec2(kFaceSize));
    for (int face : {0, 2, 3, 4, 5}) {
        expectColour(cubemap, face, kFaceColours[face]);
    }
    // Allocating a face with no image must raise no GL error.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SkyboxTest, FacesWithoutThreeChannelsAreStoredAsRgb) {
    writeFace(0);
    writeFace(1);
    // Faces 2, 3 and 4 are written with 1, 2 and 4 channels.
    writeFace(2, 1);
    writeFace(3, 2);
    writeFace(4, 4);
    writeFace(5);
    unsigned int cubemap = 0;

    EXPECT_EQ(load(cubemap), "");

    // Face 2 was written as grey 30, so all three channels must come back as 30.
    int grey = kFaceColours[2].r;
    expectColour(cubemap, 2, glm::ivec3(grey));
    grey = kFaceColours[3].r;
    expectColour(cubemap, 3, glm::ivec3(grey));
    // The RGBA face loses its alpha and keeps its colour.
    expectColour(cubemap, 4, kFaceColours[4]);
}

// A cube map whose faces differ in size is incomplete and samples black: the odd face is
// reported and scaled to the first face's size (squared, since cube faces must be square).
struct OddFaceCase {
    const char* name;
    int face;
    glm::ivec2 size;
    // Filled in from facePath before comparing.
    const char* expectedOut;  // "%s" stands for the face's path
};

void PrintTo(const OddFaceCase& c, std::ostream* os) {
    *os << c.name;
}

class SkyboxOddFaceTest : public SkyboxTest, public testing::WithParamInterface<OddFaceCase> {};

TEST_P(SkyboxOddFaceTest, IsReportedAndScaledSoTheCubeStaysComplete) {
    const OddFaceCase& c = GetParam();
    writeAllFacesBut(c.face);
    writeFace(c.face, 3, c.size);
    unsigned int cubemap = 0;

    std::string expected = c.expectedOut;
    // Replace the single %s with the face's path as the loader writes it.
    expected.replace(expected.find("%s"), 2, facePath(c.face));
    EXPECT_EQ(load(cubemap), expected);

    for (int face = 0; face < 6; ++face) {
        // Every face is 8×8 after loading, including the scaled one, and still shows its colour.
        EXPECT_EQ(faceSize(cubemap, face), glm::ivec2(kFaceSize)) << kFaceFiles[face];
        expectColour(cubemap, face, kFaceColours[face]);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SkyboxOddFaceTest,
    testing::Values(OddFaceCase{"SmallerTop", 2, glm::ivec2(kFaceSize / 2),
                                "ERROR: Cubemap texture is 4x4, resized to 8x8 at path: %s\n"},
                    OddFaceCase{"LargerFront", 5, glm::ivec2(kFaceSize * 2),
                                "ERROR: Cubemap texture is 16x16, resized to 8x8 at path: %s\n"},
                    OddFaceCase{"FirstNotSquare", 0, glm::ivec2(kFaceSize, kFaceSize / 2),
                                "ERROR: Cubemap texture is 8x4, resized to 8x8 at path: %s\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkyboxTest, DrawShowsTheFaceAheadWhereverTheCameraStandsAndRestoresDepthLess) {
    writeAllFacesBut(-1);
    unsigned int cubemap = 0;
    // Its output is not checked here; the load tests cover that.
    load(cubemap);
    unsigned int vao = 0;
    unsigned int vbo = 0;
    setupSkyboxCube(vao, vbo);
    Shader shader = makeShader(dir_, "sky", kSkyVertex, kSkyFragment);
    OffscreenTarget target(32, 32);
    glEnable(GL_DEPTH_TEST);
    // With GL_GREATER, sky fragments at depth 1.0 would fail against the cleared depth of 1.0, so
    // a visible sky means drawSkybox sets its own depth test.
    glDepthFunc(GL_GREATER);
    glm::vec3 eye(5.0f, 3.0f, 2.0f);
    // The eye is off the origin and looks down -Z, the direction of the front face, index 5.
    glm::mat4 view = glm::lookAt(eye, eye + glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
    glm::mat4 projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);

    drawSkybox(shader, view, projection, vao, cubemap);

    GLint depthFunction = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
    // drawSkybox leaves GL_LESS behind, not the GL_GREATER set above.
    EXPECT_EQ(depthFunction, GL_LESS);
    glm::mat4 sent(0.0f);
    glGetUniformfv(shader.id, glGetUniformLocation(shader.id, "viewMatrix"), glm::value_ptr(sent));
    // Only the rotation of the view reaches the shader. The translation column is zeroed, so the
    // sky does not move with the camera.
    EXPECT_EQ(sent, glm::mat4(glm::mat3(view)));
    EXPECT_EQ(sent[3], glm::vec4(0, 0, 0, 1));
    std::vector<unsigned char> image = target.pixels();
    // Centre pixel of the 32×32 target: row 16, column 16.
    const unsigned char* centre = &image[(16 * 32 + 16) * 4];
    const glm::ivec3& front = kFaceColours[5];
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(centre[channel], front[channel], 8);
    }
    glDisable(GL_DEPTH_TEST);
}

}  // namespace
