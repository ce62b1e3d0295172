// The game's lines of text must read over the street: an OCR engine, given no more than the crop
// a person's eye would make, reads each one where and as large as the game draws it, over the
// facades' texture inked by the game's edge pass, as the HUD draws over the finished picture.

#include "render/render_test_util.h"
#include "render/text_renderer.h"
#include "support/gl_context.h"
#include "support/test_util.h"

#include <glad/gl.h>

#include <gtest/gtest.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kFont = KELVARN_SOURCE_DIR "/assets/fonts/arial.ttf";
const char* const kFacades = KELVARN_SOURCE_DIR "/assets/models/scene/facades.png";
const glm::vec3 kGreen{0.5f, 0.8f, 0.2f};  // the end messages' and the HUD's colour

const char* const kLoss = "You lost! All your base are belong to us!";
const char* const kWin = "You are the ultimate Trashman!";
const char* const kPrompt = "Press R to play again";

// The texture tiled at one texel per pixel, as upright as in its file.
const char* const kBackgroundVertex = R"(#version 430 core
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kBackgroundFragment = R"(#version 430 core
uniform sampler2D background;
out vec4 fragColor;
void main() {
    ivec2 size = textureSize(background, 0);
    ivec2 texel = ivec2(gl_FragCoord.xy) % size;
    fragColor = texelFetch(background, ivec2(texel.x, size.y - 1 - texel.y), 0);
}
)";

// Two triangles over clip space: x, y, u, v.
const float kQuad[] = {
    -1.0f, 1.0f,  0.0f, 1.0f,  //
    -1.0f, -1.0f, 0.0f, 0.0f,  //
    1.0f,  -1.0f, 1.0f, 0.0f,  //
    -1.0f, 1.0f,  0.0f, 1.0f,  //
    1.0f,  -1.0f, 1.0f, 0.0f,  //
    1.0f,  1.0f,  1.0f, 1.0f,  //
};

// A line where the game draws it: the pen's start on the baseline in window pixels, the scale.
struct Line {
    const char* text;
    float x;
    float y;
    float scale;
};

struct WindowCase {
    const char* name;
    int width;
    int height;
    std::vector<Line> lines;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

// What game/screen_text places at these sizes: the loss message shrinks into 800 pixels, and each
// end message has the restart prompt under it.
const float kShrunk = 780.0f / 851.0f;
const WindowCase kWindows[] = {
    {"800x600",
     800,
     600,
     {{kLoss, 10.0f, 300.0f, kShrunk},
      {kPrompt, 295.0f, 300.0f - 48.0f * kShrunk, 0.5f * kShrunk},
      {kWin, 63.0f, 300.0f, 1.0f},
      {kPrompt, 286.0f, 252.0f, 0.5f},
      {"Paused", 318.0f, 283.0f, 1.0f},
      {"HP: 2000", 25.0f, 25.0f, 1.0f}}},
    {"1920x1080",
     1920,
     1080,
     {{kLoss, 480.0f, 540.0f, 1.0f},
      {kPrompt, 791.0f, 492.0f, 0.5f},
      {kWin, 480.0f, 540.0f, 1.0f},
      {kPrompt, 703.0f, 492.0f, 0.5f},
      {"Paused", 878.0f, 523.0f, 1.0f},
      {"HP: 2000", 25.0f, 25.0f, 1.0f}}},
};

// Runs of blanks as one space, none at the ends.
std::string squeezed(const std::string& text) {
    std::istringstream words(text);
    std::string word;
    std::string out;
    while (words >> word) {
        out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

class ScreenTextOcrTest : public testing::TestWithParam<WindowCase> {
protected:
    ScreenTextOcrTest()
        : target_(GetParam().width, GetParam().height),
          background_(makeShader(dir_, "background", kBackgroundVertex, kBackgroundFragment)) {
        glGenVertexArrays(1, &emptyVao_);
        glGenTextures(1, &picture_);
        glGenVertexArrays(1, &quadVao_);
        glGenBuffers(1, &quadVbo_);
        glBindVertexArray(quadVao_);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        glBufferData(GL_ARRAY_BUFFER, sizeof(kQuad), kQuad, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                              reinterpret_cast<void*>(2 * sizeof(float)));
        glBindVertexArray(0);
        glGenTextures(1, &facades_);
        glBindTexture(GL_TEXTURE_2D, facades_);
        int width = 0;
        int height = 0;
        int channels = 0;
        unsigned char* pixels = stbi_load(kFacades, &width, &height, &channels, 3);
        EXPECT_NE(pixels, nullptr) << kFacades;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
        stbi_image_free(pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
    ~ScreenTextOcrTest() override {
        glDeleteTextures(1, &facades_);
        glDeleteTextures(1, &picture_);
        glDeleteVertexArrays(1, &emptyVao_);
        glDeleteVertexArrays(1, &quadVao_);
        glDeleteBuffers(1, &quadVbo_);
    }

    // The street under `line`, drawn as the game draws it, cropped round the line's letters.
    // Returns the PNG's path.
    std::string drawAndCrop(TextRenderer& renderer, const Line& line, const std::string& name) {
        glDisable(GL_DEPTH_TEST);
        background_.use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, facades_);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        inkEdges();
        renderer.renderText(line.text, line.x, line.y, line.scale, kGreen);
        const std::vector<unsigned char> image = target_.pixels();

        // Three pixels (at scale 1) round the ink, from below the descenders to above the
        // capitals.
        const float s = line.scale;
        const std::string text = line.text;
        const Glyph& first = renderer.glyphs.at(text.front());
        const Glyph& last = renderer.glyphs.at(text.back());
        const float inkLeft = line.x + first.bearing.x * s;
        const float inkRight = line.x + renderer.measureText(text.substr(0, text.size() - 1), s) +
                               (last.bearing.x + last.size.x) * s;
        const int left = std::max(0, static_cast<int>(inkLeft - 3.0f * s));
        const int right = std::min(target_.width(), static_cast<int>(inkRight + 3.0f * s) + 1);
        const int bottom = std::max(0, static_cast<int>(line.y - 13.0f * s));
        const int top = std::min(target_.height(), static_cast<int>(line.y + 38.0f * s) + 1);
        std::vector<unsigned char> crop;
        for (int y = top - 1; y >= bottom; --y) {
            for (int x = left; x < right; ++x) {
                const unsigned char* p = &image[(static_cast<size_t>(y) * target_.width() + x) * 4];
                crop.insert(crop.end(), p, p + 3);
            }
        }
        const std::string path = dir_.file(name + ".png");
        EXPECT_TRUE(stbi_write_png(path.c_str(), right - left, top - bottom, 3, crop.data(),
                                   (right - left) * 3));
        return path;
    }

    // The game's outline pass over the street's picture: ink along its edges.
    void inkEdges() {
        glDisable(GL_DEPTH_TEST);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, picture_);
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 0, 0, target_.width(), target_.height(), 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        edges_.use();
        glBindVertexArray(quadVao_);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindVertexArray(0);
    }

    // What tesseract reads in the picture at `path` taken as one line of text.
    std::string read(const std::string& path) {
        const std::string out = path.substr(0, path.size() - 4);
        const std::string command =
            "OMP_THREAD_LIMIT=1 tesseract '" + path + "' '" + out + "' --psm 7 >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream text(out + ".txt");
        std::stringstream all;
        all << text.rdbuf();
        return squeezed(all.str());
    }

    GlContext context_;
    TempDir dir_;
    OffscreenTarget target_;
    Shader background_;
    Shader edges_{KELVARN_SOURCE_DIR "/assets/shaders/edgeDetectionShader.vert",
                  KELVARN_SOURCE_DIR "/assets/shaders/edgeDetectionShader.frag"};
    unsigned int emptyVao_ = 0;
    unsigned int facades_ = 0;
    unsigned int picture_ = 0;
    unsigned int quadVao_ = 0;
    unsigned int quadVbo_ = 0;
};

TEST_P(ScreenTextOcrTest, TesseractReadsEveryLineOverTheFacades) {
    if (std::system("tesseract --version >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "tesseract is not installed";
    }
    const WindowCase& c = GetParam();
    Shader text(KELVARN_SOURCE_DIR "/assets/shaders/text.vert",
                KELVARN_SOURCE_DIR "/assets/shaders/text.frag");
    TextRenderer renderer(text, c.width, c.height, kFont);
    renderer.outlineWidth = 1.5f;  // as the HUD rims its lines
    ASSERT_EQ(renderer.glyphs.size(), 128u);

    for (size_t i = 0; i < c.lines.size(); ++i) {
        const Line& line = c.lines[i];
        SCOPED_TRACE(line.text);
        EXPECT_EQ(read(drawAndCrop(renderer, line, "line" + std::to_string(i))), line.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenTextOcrTest, testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
