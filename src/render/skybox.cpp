#include "render/skybox.h"

#include "common/console.h"

#include <glad/gl.h>

#include <stb_image.h>
#include <stb_image_resize.h>

#include <string>
#include <vector>

namespace {

// Twelve triangles, six vertices per side, sides in the order -z, -x, +x, +z, +y, -y.
const float kSkyboxVertices[108] = {
    -1.0f, 1.0f,  -1.0f, -1.0f, -1.0f, -1.0f, 1.0f,  -1.0f, -1.0f,
    1.0f,  -1.0f, -1.0f, 1.0f,  1.0f,  -1.0f, -1.0f, 1.0f,  -1.0f,

    -1.0f, -1.0f, 1.0f,  -1.0f, -1.0f, -1.0f, -1.0f, 1.0f,  -1.0f,
    -1.0f, 1.0f,  -1.0f, -1.0f, 1.0f,  1.0f,  -1.0f, -1.0f, 1.0f,

    1.0f,  -1.0f, -1.0f, 1.0f,  -1.0f, 1.0f,  1.0f,  1.0f,  1.0f,
    1.0f,  1.0f,  1.0f,  1.0f,  1.0f,  -1.0f, 1.0f,  -1.0f, -1.0f,

    -1.0f, -1.0f, 1.0f,  -1.0f, 1.0f,  1.0f,  1.0f,  1.0f,  1.0f,
    1.0f,  1.0f,  1.0f,  1.0f,  -1.0f, 1.0f,  -1.0f, -1.0f, 1.0f,

    -1.0f, 1.0f,  -1.0f, 1.0f,  1.0f,  -1.0f, 1.0f,  1.0f,  1.0f,
    1.0f,  1.0f,  1.0f,  -1.0f, 1.0f,  1.0f,  -1.0f, 1.0f,  -1.0f,

    -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, 1.0f,  1.0f,  -1.0f, -1.0f,
    1.0f,  -1.0f, -1.0f, -1.0f, -1.0f, 1.0f,  1.0f,  -1.0f, 1.0f,
};

// Positive z is the back of the street, negative z its front.
const char* const kFaceFiles[6] = {"right.jpg",  "left.jpg", "top.jpg",
                                   "bottom.jpg", "back.jpg", "front.jpg"};

// Every face is stored as 8-bit RGB; grey, grey-alpha and RGBA images are brought to that layout
// so the upload never reads past the decoded pixels.
std::vector<unsigned char> toRgb(const unsigned char* pixels, int width, int height, int channels) {
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<unsigned char> rgb(count * 3);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* source = pixels + i * static_cast<size_t>(channels);
        bool grey = channels < 3;
        rgb[i * 3 + 0] = source[0];
        rgb[i * 3 + 1] = grey ? source[0] : source[1];
        rgb[i * 3 + 2] = grey ? source[0] : source[2];
    }
    return rgb;
}

void uploadFace(GLenum target, const unsigned char* pixels, int width, int height, int channels) {
    std::vector<unsigned char> converted;
    if (pixels && channels != 3) {
        converted = toRgb(pixels, width, height, channels);
        pixels = converted.data();
    }
    glTexImage2D(target, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
}

// A cube map with faces of different sizes is incomplete and samples black everywhere, so a face
// that does not match the first is scaled to it.
std::vector<unsigned char> resizeFace(const unsigned char* pixels, int width, int height,
                                      int channels, int toWidth, int toHeight) {
    std::vector<unsigned char> resized(static_cast<size_t>(toWidth) *
                                       static_cast<size_t>(toHeight) *
                                       static_cast<size_t>(channels));
    stbir_resize_uint8(pixels, width, height, 0, resized.data(), toWidth, toHeight, 0, channels);
    return resized;
}

}  // namespace

unsigned int loadCubemap(const std::string& directory) {
    unsigned int textureId = 0;
    glGenTextures(1, &textureId);
    glBindTexture(GL_TEXTURE_CUBE_MAP, textureId);

    // Every face takes the size of the first, squared: cube faces must be square and alike.
    int cubeWidth = 0;
    int cubeHeight = 0;
    for (int face = 0; face < 6; ++face) {
        std::string path = directory + "/" + kFaceFiles[face];
        int width = 0;
        int height = 0;
        int channels = 0;
        unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 0);
        if (!pixels) {
            reportLine("Cubemap texture failed to load at path: " + path);
            if (face == 0) {
                break;
            }
            // Still defined, without data, so the cube stays the same shape.
            width = cubeWidth;
            height = cubeHeight;
        }
        if (face == 0) {
            cubeWidth = width;
            cubeHeight = width;
        }
        std::vector<unsigned char> resized;
        if (pixels && (width != cubeWidth || height != cubeHeight)) {
            reportLine("ERROR: Cubemap texture is " + std::to_string(width) + "x" +
                       std::to_string(height) + ", resized to " + std::to_string(cubeWidth) + "x" +
                       std::to_string(cubeHeight) + " at path: " + path);
            resized = resizeFace(pixels, width, height, channels, cubeWidth, cubeHeight);
            width = cubeWidth;
            height = cubeHeight;
        }
        GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face);
        uploadFace(target, resized.empty() ? pixels : resized.data(), width, height, channels);
        stbi_image_free(pixels);
    }

    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    return textureId;
}

void setupSkyboxCube(unsigned int& skyboxVAO, unsigned int& skyboxVBO) {
    glGenVertexArrays(1, &skyboxVAO);
    glGenBuffers(1, &skyboxVBO);
    glBindVertexArray(skyboxVAO);
    glBindBuffer(GL_ARRAY_BUFFER, skyboxVBO);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kSkyboxVertices), kSkyboxVertices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
}

void drawSkybox(const Shader& skyboxShader, const glm::mat4& view, const glm::mat4& projection,
                unsigned int skyboxVAO, unsigned int cubemapTexture) {
    // The cube sits at the far plane (depth 1, the cleared value), which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    skyboxShader.use();
    glm::mat4 rotationOnly = glm::mat4(glm::mat3(view));
    skyboxShader.setMat4("viewMatrix", rotationOnly);
    skyboxShader.setMat4("projectionMatrix", projection);

    glBindVertexArray(skyboxVAO);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubemapTexture);
    glDrawArrays(GL_TRIANGLES, 0, 36);
    glBindVertexArray(0);
    glDepthFunc(GL_LESS);
}
