/*
 * Tests TextRenderer by drawing into an offscreen target and reading the pixels back. Each test
 * builds a renderer over a system font and draws in red, sometimes with a blue shade. It then
 * compares the bounding boxes of the red and blue channels with positions worked out from the
 * glyph table. The fixture's members start in declaration order, so the GL context and the
 * temporary directory exist before makeShader compiles the minimal text program and before the
 * target is made. Damaged fonts are made by cutting a copy of the font short or by editing its
 * TrueType tables.
 */
#include "render/text_renderer.h"

#include "render/render_test_util.h"
#include "support/gl_context.h"
#include "support/test_util.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Absolute system path, so these tests need the font installed; the broken-font tests also use it
// as the fallback.
const char* const kFont = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
// The window size fixes the row stride in pixel(), the starting bounds of InkBox and the expected
// orthographic projection.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

const char* const kTextVertex = R"(#version 430 core
layout (location = 0) in vec4 vertex;
out vec2 texCoords;
uniform mat4 projection;
void main() {
    gl_Position = projection * vec4(vertex.xy, 0.0, 1.0);
    texCoords = vertex.zw;
}
)";

// The glyph texture's red channel becomes alpha, so with blending on, a pixel's red is scaled by
// the glyph's coverage there.
const char* const kTextFragment = R"(#version 430 core
in vec2 texCoords;
out vec4 fragColor;
uniform sampler2D glyph;
uniform vec3 textColor;
void main() {
    fragColor = vec4(textColor, texture(glyph, texCoords).r);
}
)";

// Pixel rectangle [minX, maxX] x [minY, maxY] of every pixel with any red in it.
struct InkBox {
    // The box starts inverted so that the first inked pixel sets all four bounds.
    int minX = kWidth;
    int minY = kHeight;
    int maxX = -1;
    int maxY = -1;
    // maxX stays -1 only if no pixel was inked.
    bool empty() const { return maxX < 0; }
};

class TextRendererTest : public testing::Test {
protected:
    TextRendererTest()
        : shader_(makeShader(dir_, "text", kTextVertex, kTextFragment)), target_(kWidth, kHeight) {}

    // Clears the target, draws `text` in red without plate or outline and returns the image.
    std::vector<unsigned char> draw(TextRenderer& renderer, const std::string& text, float x,
                                    float y, float scale) {
        // These settings stay on the renderer after the call, so later drawShaded calls on it stay
        // unshaded.
        renderer.plateOpacity = 0.0f;
        renderer.outlineWidth = 0.0f;
        return drawShaded(renderer, text, x, y, scale);
    }

    // Clears the target, draws `text` in red over the renderer's shade and returns the image.
    std::vector<unsigned char> drawShaded(TextRenderer& renderer, const std::string& text, float x,
                                          float y, float scale) {
        // Depth is cleared as well, because ShadeDepthTest reads the depth buffer back after the
        // draw.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderer.renderText(text, x, y, scale, glm::vec3(1.0f, 0.0f, 0.0f));
        return target_.pixels();
    }

    // RGBA, 4 bytes per pixel and kWidth per row; px and py must lie inside the window, since
    // nothing is checked.
    static const unsigned char* pixel(const std::vector<unsigned char>& image, int px, int py) {
        return &image[(static_cast<size_t>(py) * kWidth + px) * 4];
    }

    // The box of every pixel with any of `channel` (0 red, 1 green, 2 blue) in it.
    static InkBox channelBox(const std::vector<unsigned char>& image, int channel) {
        InkBox box;
        for (int py = 0; py < kHeight; ++py) {
            for (int px = 0; px < kWidth; ++px) {
                // Any nonzero value counts, so the faint antialiased fringe is part of the box.
                if (pixel(image, px, py)[channel] > 0) {
                    box.minX = std::min(box.minX, px);
                    box.maxX = std::max(box.maxX, px);
                    box.minY = std::min(box.minY, py);
                    box.maxY = std::max(box.maxY, py);
                }
            }
        }
        return box;
    }

    // Also expects green and blue to be zero everywhere, which proves that nothing but the red
    // text was drawn.
    static InkBox inkBox(const std::vector<unsigned char>& image) {
        for (size_t i = 0; i < image.size(); i += 4) {
            EXPECT_EQ(image[i + 1], 0);
            EXPECT_EQ(image[i + 2], 0);
        }
        return channelBox(image, 0);
    }

    GlContext context_{kWidth, kHeight};
    TempDir dir_;
    Shader shader_;
    OffscreenTarget target_;
};

// The blend and unpack state is first set to other values, so the checks can only pass if the
// constructor itself sets them.
TEST_F(TextRendererTest, ConstructionSetsBlendingUnpackAlignmentAndProjection) {
    glDisable(GL_BLEND);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    TextRenderer renderer(shader_, kWidth, kHeight, kFont);

    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint source = 0;
    GLint destination = 0;
    GLint alignment = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(alignment, 1);

    glm::mat4 projection(0.0f);
    glGetUniformfv(shader_.id, glGetUniformLocation(shader_.id, "projection"),
                   glm::value_ptr(projection));
    // Exact equality: the projection maps the whole 800x600 window in pixels with y pointing up.
    EXPECT_EQ(projection, glm::ortho(0.0f, 800.0f, 0.0f, 600.0f));
    // One entry for each code from 0 to 127.
    EXPECT_EQ(renderer.glyphs.size(), 128u);
}

// Runs with scales 1 and 0.4; 0.4 puts the quad edges between pixel centres.
class TextGlyphQuadTest : public TextRendererTest, public testing::WithParamInterface<float> {};

TEST_P(TextGlyphQuadTest, GlyphInkFillsItsQuadAndNothingElse) {
    float scale = GetParam();
    TextRenderer renderer(shader_, kWidth, kHeight, kFont);
    const Glyph& x = renderer.glyphs.at('x');
    ASSERT_GT(x.size.x, 0);

    InkBox box = inkBox(draw(renderer, "x", 100.0f, 100.0f, scale));

    float left = 100.0f + x.bearing.x * scale;
    // The bottom sits below the baseline by the descent, size.y - bearing.y. For example, a glyph
    // 10 tall with bearing.y 7 reaches 3 pixels down, so at scale 0.4 the bottom is at 98.8.
    float bottom = 100.0f - (x.size.y - x.bearing.y) * scale;
    float right = left + x.size.x * scale;
    float top = bottom + x.size.y * scale;
    ASSERT_FALSE(box.empty());
    // Inside the quad (pixel centres), and reaching to within two pixels of each of its edges.
    EXPECT_GE(box.minX + 0.5f, left);
    EXPECT_LE(box.maxX + 0.5f, right);
    EXPECT_GE(box.minY + 0.5f, bottom);
    EXPECT_LE(box.maxY + 0.5f, top);
    EXPECT_LE(box.minX, left + 2.0f);
    // Adding 1 turns the index of the last inked pixel into the position of its far edge.
    EXPECT_GE(box.maxX + 1, right - 2.0f);
    EXPECT_LE(box.minY, bottom + 2.0f);
    EXPECT_GE(box.maxY + 1, top - 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Scales, TextGlyphQuadTest, testing::Values(1.0f, 0.4f));

TEST_F(TextRendererTest, BlankDrawsNothingButAdvancesThePen) {
    TextRenderer renderer(shader_, kWidth, kHeight, kFont);
    const Glyph& blank = renderer.glyphs.at(' ');
    EXPECT_EQ(blank.size, glm::ivec2(0, 0));
    // Advances are in 26.6 fixed point, so >>6 keeps whole pixels and drops the fraction; 1152
    // gives 18.
    int step = static_cast<int>(blank.advance >> 6);
    ASSERT_GT(step, 0);

    EXPECT_TRUE(inkBox(draw(renderer, " ", 100.0f, 100.0f, 1.0f)).empty());
    InkBox alone = inkBox(draw(renderer, "x", 100.0f, 100.0f, 1.0f));
    InkBox after = inkBox(draw(renderer, " x", 100.0f, 100.0f, 1.0f));
    // The x must move by exactly that whole-pixel step and not change vertically.
    EXPECT_EQ(after.minX, alone.minX + step);
    EXPECT_EQ(after.maxX, alone.maxX + step);
    EXPECT_EQ(after.minY, alone.minY);
    EXPECT_EQ(after.maxY, alone.maxY);
}

TEST_F(TextRendererTest, CodeAbove127InsertsZeroGlyphAndNeitherDrawsNorMoves) {
    TextRenderer renderer(shader_, kWidth, kHeight, kFont);
    // 0xE9 lies above the 128 codes the table was built with.
    const char high = static_cast<char>(0xE9);
    ASSERT_EQ(renderer.glyphs.count(high), 0u);

    std::vector<unsigned char> plain = draw(renderer, "x", 100.0f, 100.0f, 1.0f);
    std::vector<unsigned char> withHigh =
        draw(renderer, std::string(1, high) + "x", 100.0f, 100.0f, 1.0f);

    // Identical images show the unknown code neither inked nor moved the pen.
    EXPECT_EQ(withHigh, plain);
    // Drawing leaves a zeroed entry behind, so the table grows to 129, unlike measuring.
    ASSERT_EQ(renderer.glyphs.count(high), 1u);
    const Glyph& zero = renderer.glyphs.at(high);
    EXPECT_EQ(zero.textureId, 0u);
    EXPECT_EQ(zero.size, glm::ivec2(0));
    EXPECT_EQ(zero.bearing, glm::ivec2(0));
    EXPECT_EQ(zero.advance, 0u);
    EXPECT_EQ(renderer.glyphs.size(), 129u);
}

TEST_F(TextRendererTest, MeasuresTheWholePixelAdvancesTimesTheScale) {
    TextRenderer renderer(shader_, kWidth, kHeight, kFont);
    const std::string text = "You lost! 10";
    unsigned int pixels = 0;
    // Each advance is truncated to whole pixels before the sum, which is the rule measureText must
    // follow.
    for (char c : text) pixels += renderer.glyphs.at(c).advance >> 6;
    ASSERT_GT(pixels, 0u);

    EXPECT_EQ(renderer.measureText(text, 1.0f), static_cast<float>(pixels));
    EXPECT_FLOAT_EQ(renderer.measureText(text, 0.4f), static_cast<float>(pixels) * 0.4f);
    EXPECT_EQ(renderer.measureText("", 1.0f), 0.0f);
    // A code the font lacks neither moves the pen nor gets an entry from being measured.
    EXPECT_EQ(renderer.measureText(text + static_cast<char>(0xE9), 1.0f),
              static_cast<float>(pixels));
    // Measuring the unknown code left the table at its original 128 entries.
    EXPECT_EQ(renderer.glyphs.size(), 128u);
}

// The font's tallest letter or digit above the baseline and deepest one below it, pixels at 48.
glm::vec2 letterReach(const TextRenderer& renderer) {
    // x collects the greatest ascent (bearing.y) and y the greatest descent; starting at zero
    // keeps both at zero or above.
    glm::vec2 reach(0.0f);
    for (const auto& [code, glyph] : renderer.glyphs) {
        // The cast to unsigned char is needed because isalnum takes only values representable as
        // unsigned char (or EOF).
        if (std::isalnum(static_cast<unsigned char>(code))) {
            reach = glm::max(reach, glm::vec2(glyph.bearing.y, glyph.size.y - glyph.bearing.y));
        }
    }
    return reach;
}

TEST_F(TextRendererTest, LineLiesOnAPlateAsTallAsTheFontsLettersAndPaddedAround) {
    TextRenderer renderer(shader_, kWidth, kHeight, kFont);
    renderer.shadeColor = glm::vec3(0.0f, 0.0f, 1.0f);
    renderer.plateOpacity = 1.0f;
    const float scale = 0.5f;
    // The padding scales with the text, just as the glyph metrics do.
    const float pad = renderer.platePadding * scale;
    const Glyph& x = renderer.glyphs.at('x');
    const glm::vec2 reach = letterReach(renderer) * scale;

    // Blue marks the plate and red the letters, so each can be boxed from its own channel.
    std::vector<unsigned char> image = drawShaded(renderer, "x x", 100.0f, 100.0f, scale);
    InkBox plate = channelBox(image, 2);
    InkBox letters = channelBox(image, 0);

    // Lower case only, yet as tall as the font's letters: lines of one size match.
    const float left = 100.0f + x.bearing.x * scale - pad;
    // Pen after "x " is the two advances; the last x then adds its bearing and width. With
    // advances 12 and 6, bearing 1, width 10 at scale 0.5, right is 100 + 14.5 + pad.
    const float right =
        100.0f +
        ((x.advance >> 6) + (renderer.glyphs.at(' ').advance >> 6) + x.bearing.x + x.size.x) *
            scale +
        pad;
    ASSERT_FALSE(plate.empty());
    EXPECT_NEAR(plate.minX + 0.5f, left, 1.0f);
    EXPECT_NEAR(plate.maxX + 0.5f, right, 1.0f);
    // The vertical extent follows the font's reach, not the x's, so lines of one size get plates
    // of one height.
    EXPECT_NEAR(plate.minY + 0.5f, 100.0f - reach.y - pad, 1.0f);
    EXPECT_NEAR(plate.maxY + 0.5f, 100.0f + reach.x + pad, 1.0f);
    // Solid at its corners and above the letters; the letters, drawn last, over it.
    const int above = 100 + static_cast<int>(x.bearing.y * scale) + 2;
    for (glm::ivec2 at : {glm::ivec2(plate.minX, plate.minY), glm::ivec2(plate.maxX, plate.maxY),
                          glm::ivec2((plate.minX + plate.maxX) / 2, above)}) {
        // A full 255 blue means the plate is opaque at opacity 1.
        EXPECT_EQ(pixel(image, at.x, at.y)[2], 255) << at.x << "," << at.y;
    }
    EXPECT_GT(letters.minX, plate.minX);
    EXPECT_LT(letters.maxX, plate.maxX);
    const unsigned char* crossing =
        pixel(image, static_cast<int>(left + pad + x.size.x * scale / 2),
              static_cast<int>(100.0f - (x.size.y - x.bearing.y) * scale + x.size.y * scale / 2));
    // High red with little blue there shows the letters were drawn after the plate.
    EXPECT_GT(crossing[0], 200);
    EXPECT_LT(crossing[2], 50);
}

TEST_F(TextRendererTest, LoneGlyphGetsNoPlateAndByDefaultNoOutline) {
    // The crosshair's size: the ink pass rims it, and its thin strokes must keep their white.
    TextRenderer renderer(shader_, kWidth, kHeight, kFont);
    // Even with opacity 1 and outline width left at its default, a single glyph must look the same
    // as with both off.
    renderer.plateOpacity = 1.0f;
    std::vector<unsigned char> defaults = drawShaded(renderer, "x", 400.0f, 300.0f, 0.4f);
    EXPECT_EQ(defaults, draw(renderer, "x", 400.0f, 300.0f, 0.4f));
}

class TextOutlineTest : public TextRendererTest, public testing::WithParamInterface<float> {};

TEST_P(TextOutlineTest, LoneGlyphIsOutlinedItsWidthTimesTheScaleButAtLeastAPixel) {
    const float scale = GetParam();
    TextRenderer renderer(shader_, kWidth, kHeight, kFont);
    renderer.shadeColor = glm::vec3(0.0f, 0.0f, 1.0f);
    renderer.outlineWidth = 1.5f;
    // At scale 0.4, 1.5 * 0.4 = 0.6 rises to 1 pixel; at scale 1 the outline reaches 1.5.
    const float reach = std::max(1.0f, 1.5f * scale);

    std::vector<unsigned char> image = drawShaded(renderer, "x", 100.0f, 100.0f, scale);
    InkBox glyph = channelBox(image, 0);
    InkBox outline = channelBox(image, 2);

    ASSERT_FALSE(glyph.empty());
    // A tolerance of one pixel covers rounding at both boxes' edges.
    EXPECT_NEAR(glyph.minX - outline.minX, reach, 1.0f);
    EXPECT_NEAR(outline.maxX - glyph.maxX, reach, 1.0f);
    EXPECT_NEAR(glyph.minY - outline.minY, reach, 1.0f);
    EXPECT_NEAR(outline.maxY - glyph.maxY, reach, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Scales, TextOutlineTest, testing::Values(1.0f, 0.4f));

TEST_F(TextRendererTest, WithThePlateOffEveryGlyphIsOutlinedAndTheGapsStayClear) {
    TextRenderer renderer(shader_, kWidth, kHeight, kFont);
    renderer.shadeColor = glm::vec3(0.0f, 0.0f, 1.0f);
    renderer.outlineWidth = 1.5f;
    // The column halfway through the two blanks after the first x; row 110 lies 10 pixels above
    // the baseline.
    const int gap = 100 + static_cast<int>(renderer.glyphs.at('x').advance >> 6) +
                    static_cast<int>(renderer.glyphs.at(' ').advance >> 6) / 2;

    // With the default opacity, a line of several glyphs gets a plate, which fills the gap.
    std::vector<unsigned char> plated = drawShaded(renderer, "x  x", 100.0f, 100.0f, 1.0f);
    renderer.plateOpacity = 0.0f;
    std::vector<unsigned char> outlined = drawShaded(renderer, "x  x", 100.0f, 100.0f, 1.0f);

    EXPECT_GT(pixel(plated, gap, 110)[2], 0);
    // With the plate off, only the outlines are drawn, so the gap between the glyphs stays free of
    // blue.
    EXPECT_EQ(pixel(outlined, gap, 110)[2], 0);
    InkBox outline = channelBox(outlined, 2);
    InkBox glyphs = channelBox(outlined, 0);
    // The outline reaches past the glyphs on both sides.
    EXPECT_LT(outline.minX, glyphs.minX);
    EXPECT_GT(outline.maxX, glyphs.maxX);
}

// The game's text program, which discards empty texels so that the sky drawn later fills round
// the letters: the shade must leave depth alone there too, and the letters must win over it.
class ShadeDepthTest : public TextRendererTest, public testing::WithParamInterface<const char*> {};

TEST_P(ShadeDepthTest, LettersShowOverTheirShadeAndDepthIsWrittenOnlyWhereDrawn) {
    Shader game(KELVARN_SOURCE_DIR "/assets/shaders/text.vert",
                KELVARN_SOURCE_DIR "/assets/shaders/text.frag");
    TextRenderer renderer(game, kWidth, kHeight, kFont);
    renderer.shadeColor = glm::vec3(0.0f, 0.0f, 1.0f);
    renderer.outlineWidth = 1.5f;
    // GL_LESS is set here and checked after the draw, so the renderer must leave the depth
    // function as it found it.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    const Glyph& x = renderer.glyphs.at('x');

    std::vector<unsigned char> image = drawShaded(renderer, GetParam(), 100.0f, 100.0f, 1.0f);
    std::vector<float> depth(static_cast<size_t>(kWidth) * kHeight);
    // Depth is read as floats; the test treats any value below 1.0 as written.
    glReadPixels(0, 0, kWidth, kHeight, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());

    GLint function = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &function);
    EXPECT_EQ(function, GL_LESS);
    // Where the strokes of the first x cross.
    const unsigned char* centre = pixel(image, 100 + x.bearing.x + x.size.x / 2,
                                        100 - (x.size.y - x.bearing.y) + x.size.y / 2);
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[2], 50);
    int mismatched = 0;
    for (size_t i = 0; i < depth.size(); ++i) {
        // A pixel counts as drawn if any channel is nonzero. Mismatches count pixels that were
        // drawn without depth, or got depth without being drawn.
        const bool drawn = image[i * 4] > 0 || image[i * 4 + 1] > 0 || image[i * 4 + 2] > 0;
        mismatched += drawn != (depth[i] < 1.0f) ? 1 : 0;
    }
    EXPECT_EQ(mismatched, 0);
}

// "x" has '\0' at index 1, so it is named Outlined; "xx" is named OnPlate.
INSTANTIATE_TEST_SUITE_P(Lines, ShadeDepthTest, testing::Values("xx", "x"), [](const auto& info) {
    return std::string(info.param[1] ? "OnPlate" : "Outlined");
});

// The bytes of `path`.
std::string readBytes(const char* path) {
    // Read in binary; a path that cannot be opened yields an empty string.
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// TrueType integers are big-endian: the bytes 0x01 0x02 read as 258. The bytes from at to at+size
// must exist.
unsigned int readBigEndian(const std::string& bytes, size_t at, int size) {
    unsigned int value = 0;
    for (int i = 0; i < size; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    }
    return value;
}

void writeBigEndian(std::string& bytes, size_t at, int size, unsigned int value) {
    // Fills from the last byte backwards, so the lowest byte of the value lands at the highest
    // address.
    for (int i = size - 1; i >= 0; --i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
}

// The TrueType font `bytes` with glyph `index` emptied: its start in the location table moves
// to its end, so it has no outline and the glyph before it merely gains unused bytes.
std::string withEmptyGlyph(std::string bytes, unsigned int index) {
    size_t head = 0;
    size_t loca = 0;
    unsigned int tables = readBigEndian(bytes, 4, 2);
    // The table count is at offset 4; the 16-byte table records start at 12, with each table's
    // offset 8 bytes into its record.
    for (unsigned int t = 0; t < tables; ++t) {
        size_t record = 12 + 16 * static_cast<size_t>(t);
        std::string tag = bytes.substr(record, 4);
        size_t offset = readBigEndian(bytes, record + 8, 4);
        if (tag == "head")
            head = offset;
        if (tag == "loca")
            loca = offset;
    }
    EXPECT_NE(head, 0u);
    EXPECT_NE(loca, 0u);
    // indexToLocFormat at offset 50 of head: 0 selects 2-byte location entries, anything else
    // 4-byte ones.
    int entry = readBigEndian(bytes, head + 50, 2) == 0 ? 2 : 4;
    size_t next = loca + (index + 1) * static_cast<size_t>(entry);
    // Copying entry index+1 into entry index gives the glyph zero length; both entries share one
    // format, so the raw copy holds in either format.
    writeBigEndian(bytes, loca + index * static_cast<size_t>(entry), entry,
                   readBigEndian(bytes, next, entry));
    return bytes;
}

TEST_F(TextRendererTest, PrintableGlyphWithoutOutlineIsReportedAndLeftOut) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, kFont, 0, &face), 0);
    // FreeType is used only to find the glyph index of 'A', and it is closed before the renderer
    // opens the edited copy.
    unsigned int index = FT_Get_Char_Index(face, 'A');
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    ASSERT_NE(index, 0u);
    std::string path = dir_.write("font.ttf", withEmptyGlyph(readBytes(kFont), index));

    testing::internal::CaptureStdout();
    TextRenderer renderer(shader_, kWidth, kHeight, path);

    // The exact text the renderer prints for a glyph that fails to load.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR::FREETYTPE: Failed to load Glyph\n");
    EXPECT_EQ(renderer.glyphs.count('A'), 0u);
    // 127 is the 128 codes less 'A'; its neighbour 'B' still loads with ink.
    EXPECT_EQ(renderer.glyphs.size(), 127u);
    EXPECT_GT(renderer.glyphs.at('B').size.x, 0);
}

// Fonts no glyph can be made from: the font line, a line naming the file, and the text drawn
// with the system's font instead, so the hit points and the messages still show.
struct BrokenFontCase {
    const char* name;
    // Zero keeps half the file's bytes.
    long keptBytes;  // of the real font; -1: no file at all, -2: a folder in its place
};

void PrintTo(const BrokenFontCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenFontTest : public TextRendererTest, public testing::WithParamInterface<BrokenFontCase> {
protected:
    // For -1 nothing is written, so the returned path does not exist.
    std::string placeFont() {
        const BrokenFontCase& c = GetParam();
        std::string path = dir_.file("font.ttf");
        if (c.keptBytes == -2) {
            std::filesystem::create_directories(path);
        } else if (c.keptBytes >= 0) {
            std::string bytes = readBytes(kFont);
            EXPECT_GT(bytes.size(), 1000u);
            long kept = c.keptBytes > 0 ? c.keptBytes : static_cast<long>(bytes.size() / 2);
            dir_.write("font.ttf", bytes.substr(0, static_cast<size_t>(kept)));
        }
        return path;
    }
};

TEST_P(BrokenFontTest, NamesTheFontAndDrawsWithTheSystemFont) {
    const std::string path = placeFont();
    testing::internal::CaptureStdout();
    // The last argument is the fallback font, tried after the first one fails.
    TextRenderer renderer(shader_, kWidth, kHeight, path, kFont);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR::FREETYPE: Failed to load font\nERROR::FREETYPE: Font '" + path +
                  "' is missing or damaged. Using '" + kFont + "' instead.\n");
    // fontFile names the font the glyphs actually came from.
    EXPECT_EQ(renderer.fontFile, kFont);
    EXPECT_EQ(renderer.glyphs.size(), 128u);
    EXPECT_FALSE(inkBox(draw(renderer, "HP: 10", 25.0f, 25.0f, 1.0f)).empty());
}

// Both fonts fail here, so the constructor prints its load error twice.
TEST_P(BrokenFontTest, WithoutAFallbackLeavesAnEmptyTableThatDrawsNothing) {
    const std::string path = placeFont();
    const std::string fallback = dir_.file("no-such-font.ttf");
    testing::internal::CaptureStdout();
    TextRenderer renderer(shader_, kWidth, kHeight, path, fallback);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR::FREETYPE: Failed to load font\nERROR::FREETYPE: Font '" + path +
                  "' is missing or damaged. Using '" + fallback +
                  "' instead.\nERROR::FREETYPE: Failed to load font\n");
    // An empty fontFile and an empty table mark that no font loaded.
    EXPECT_EQ(renderer.fontFile, "");
    EXPECT_TRUE(renderer.glyphs.empty());

    EXPECT_TRUE(inkBox(draw(renderer, "HP: 10", 25.0f, 25.0f, 1.0f)).empty());
    // Drawing added one zeroed entry for each distinct code in "HP: 10": H, P, colon, blank, 1 and
    // 0, which makes six.
    EXPECT_EQ(renderer.glyphs.size(), 6u);
}

// Each case is named by its name field, and every case runs with both the system fallback and the
// missing one.
INSTANTIATE_TEST_SUITE_P(
    Fonts, BrokenFontTest,
    testing::Values(BrokenFontCase{"Missing", -1},
                    // The face opens and every glyph loads, each with an empty outline.
                    BrokenFontCase{"CutInHalf", 0},
                    // Too short for a face at all.
                    BrokenFontCase{"HeaderOnly", 12}, BrokenFontCase{"FolderInItsPlace", -2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
