#include "render/text_renderer.h"

#include "common/console.h"

#include <glad/gl.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each glyph is one quad of two triangles, (x, y, s, t) per vertex.
constexpr GLsizei kQuadVertices = 6;

// The outline is the glyph drawn dark at these unit offsets around it: eight directions give an
// even rim on curves and diagonals alike.
constexpr int kOutlineCopies = 8;
constexpr float kDiagonal = 0.70710678f;
const glm::vec2 kOutlineDirections[kOutlineCopies] = {
    {1.0f, 0.0f},  {kDiagonal, kDiagonal},   {0.0f, 1.0f},  {-kDiagonal, kDiagonal},
    {-1.0f, 0.0f}, {-kDiagonal, -kDiagonal}, {0.0f, -1.0f}, {kDiagonal, -kDiagonal},
};

// Adds the two triangles of a glyph bitmap `size` pixels large with its bottom left at `at`.
void appendQuad(std::vector<float>& out, glm::vec2 at, glm::vec2 size) {
    const glm::vec2 end = at + size;
    // The bitmap's first row is its top, so t runs downwards.
    const float quad[kQuadVertices][4] = {
        {at.x, end.y, 0.0f, 0.0f}, {at.x, at.y, 0.0f, 1.0f},  {end.x, at.y, 1.0f, 1.0f},
        {at.x, end.y, 0.0f, 0.0f}, {end.x, at.y, 1.0f, 1.0f}, {end.x, end.y, 1.0f, 0.0f},
    };
    out.insert(out.end(), &quad[0][0], &quad[0][0] + kQuadVertices * 4);
}

// Sampling for the bound glyph or plate texture; one sampler state for both keeps the software
// renderer to one build of the text program.
void setGlyphSampling() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

// Printable codes other than the blank must leave ink; a cut font loads its glyphs without an
// error but with empty outlines.
bool needsInk(unsigned char c) {
    return c > ' ' && c < 127;
}

// Rasterises every code below 128 into `glyphs`; a code FreeType cannot render, or renders
// without the ink it must have, has no entry and is reported. A font where no glyph has ink is
// reported once as a font failure and leaves the table empty.
bool loadGlyphs(FT_Face face, std::map<char, Glyph>& glyphs) {
    int failed = 0;
    for (unsigned char c = 0; c < 128; ++c) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) ||
            (needsInk(c) && (face->glyph->bitmap.width == 0 || face->glyph->bitmap.rows == 0))) {
            ++failed;
            continue;
        }
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        unsigned int texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, static_cast<GLsizei>(bitmap.width),
                     static_cast<GLsizei>(bitmap.rows), 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.buffer);
        setGlyphSampling();

        Glyph glyph;
        glyph.textureId = texture;
        glyph.size = glm::ivec2(bitmap.width, bitmap.rows);
        glyph.bearing = glm::ivec2(face->glyph->bitmap_left, face->glyph->bitmap_top);
        glyph.advance = static_cast<unsigned int>(face->glyph->advance.x);
        glyphs.insert({static_cast<char>(c), glyph});
    }
    glBindTexture(GL_TEXTURE_2D, 0);

    bool anyInk = false;
    for (const auto& entry : glyphs) {
        anyInk = anyInk || needsInk(static_cast<unsigned char>(entry.first));
    }
    if (!anyInk) {
        // Nothing readable would come of it: drop the blanks too, as for a missing font.
        for (const auto& entry : glyphs) {
            glDeleteTextures(1, &entry.second.textureId);
        }
        glyphs.clear();
        reportLine("ERROR::FREETYPE: Failed to load font");
        return false;
    }
    for (int i = 0; i < failed; ++i) {
        reportLine("ERROR::FREETYTPE: Failed to load Glyph");
    }
    return true;
}

// Rasterises the font at `path` into `glyphs` at 48 pixels; false, reported, when it cannot be
// opened or draws nothing. Only a regular file is opened: FreeType would wait on a pipe.
bool loadFont(FT_Library library, const std::string& path, std::map<char, Glyph>& glyphs) {
    FT_Face face = nullptr;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) ||
        FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        reportLine("ERROR::FREETYPE: Failed to load font");
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, 48);
    const bool loaded = loadGlyphs(face, glyphs);
    FT_Done_Face(face);
    return loaded;
}

}  // namespace

void TextRenderer::resize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
    shader.use();
    shader.setMat4("projection",
                   glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height)));
}

TextRenderer::TextRenderer(Shader shader, int screenWidth, int screenHeight,
                           const std::string& fontPath, const std::string& fallbackFontPath)
    : screenHeight(screenHeight), screenWidth(screenWidth), shader(std::move(shader)) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    resize(screenWidth, screenHeight);

    FT_Library library = nullptr;
    const bool libraryReady = FT_Init_FreeType(&library) == 0;
    if (!libraryReady) {
        reportLine("ERROR::FREETYPE: Could not init FreeType Library");
    }

    // Glyph bitmaps are one byte per pixel with rows of any width; model and sky uploads rely
    // on this too.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    if (libraryReady) {
        // Without a font the player would see no hit points, no end message and no "Paused":
        // the system's copy of the same face is there wherever the game is installed.
        if (loadFont(library, fontPath, glyphs)) {
            fontFile = fontPath;
        } else if (!fallbackFontPath.empty()) {
            reportLine("ERROR::FREETYPE: Font '" + fontPath + "' is missing or damaged. Using '" +
                       fallbackFontPath + "' instead.");
            if (loadFont(library, fallbackFontPath, glyphs))
                fontFile = fallbackFontPath;
        }
        FT_Done_FreeType(library);
    }

    for (const auto& [code, glyph] : glyphs) {
        if (std::isalnum(static_cast<unsigned char>(code))) {
            lineAscent_ = std::max(lineAscent_, static_cast<float>(glyph.bearing.y));
            lineDescent_ =
                std::max(lineDescent_, static_cast<float>(glyph.size.y - glyph.bearing.y));
        }
    }
    glGenTextures(1, &plateTexture_);
    glBindTexture(GL_TEXTURE_2D, plateTexture_);
    setGlyphSampling();
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

void TextRenderer::renderText(std::string text, float x, float y, float scale, glm::vec3 color) {
    size_t inked = 0;
    for (char c : text) {
        // Codes the font lacks (128 and up among them) get an empty glyph that neither draws nor
        // moves the pen.
        const Glyph& glyph = glyphs[c];
        inked += glyph.size.x > 0 && glyph.size.y > 0 ? 1 : 0;
    }
    if (inked == 0) {
        return;
    }
    const bool plate = plateOpacity > 0.0f && inked > 1;
    const int copies = outlineWidth > 0.0f ? kOutlineCopies : 0;
    // Thinner than a pixel, the outline vanishes into the glyph's own antialiasing.
    const float reach = std::max(1.0f, outlineWidth * scale);

    // Each glyph's outline copies and its own quad, then the plate's quad.
    vertices_.clear();
    inked_.clear();
    glm::vec2 inkMin(0.0f);
    glm::vec2 inkMax(0.0f);
    for (char c : text) {
        const Glyph& glyph = glyphs.at(c);
        if (glyph.size.x > 0 && glyph.size.y > 0) {
            const glm::vec2 at(x + static_cast<float>(glyph.bearing.x) * scale,
                               y - static_cast<float>(glyph.size.y - glyph.bearing.y) * scale);
            const glm::vec2 size = glm::vec2(glyph.size) * scale;
            for (int i = 0; i < copies; ++i) {
                appendQuad(vertices_, at + reach * kOutlineDirections[i], size);
            }
            appendQuad(vertices_, at, size);
            inkMin = inked_.empty() ? at : glm::min(inkMin, at);
            inkMax = inked_.empty() ? at + size : glm::max(inkMax, at + size);
            inked_.push_back(glyph.textureId);
        }
        // Whole pixels only: the 26.6 fraction is dropped before scaling.
        x += static_cast<float>(glyph.advance >> 6) * scale;
    }
    if (plate) {
        // As tall as the font's letters whatever the line holds, so that lines match.
        const glm::vec2 from(inkMin.x - platePadding * scale,
                             y - (lineDescent_ + platePadding) * scale);
        const glm::vec2 to(inkMax.x + platePadding * scale,
                           y + (lineAscent_ + platePadding) * scale);
        appendQuad(vertices_, from, to - from);
    }

    shader.use();
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GLsizei block = kQuadVertices * (copies + 1);
    const auto first = [block](size_t glyph) { return static_cast<GLint>(glyph) * block; };

    // The shade lies at the letters' depth, which GL_LESS would turn away from the letters and
    // from the overlapping outline copies.
    GLint depthFunc = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glDepthFunc(GL_LEQUAL);
    shader.setVec3("textColor", shadeColor.x, shadeColor.y, shadeColor.z);
    if (plate) {
        setPlateOpacity();
        glDrawArrays(GL_TRIANGLES, first(inked_.size()), kQuadVertices);
    }
    for (size_t i = 0; i < inked_.size() && copies > 0; ++i) {
        glBindTexture(GL_TEXTURE_2D, inked_[i]);
        glDrawArrays(GL_TRIANGLES, first(i), kQuadVertices * copies);
    }
    shader.setVec3("textColor", color.x, color.y, color.z);
    for (size_t i = 0; i < inked_.size(); ++i) {
        glBindTexture(GL_TEXTURE_2D, inked_[i]);
        glDrawArrays(GL_TRIANGLES, first(i) + kQuadVertices * copies, kQuadVertices);
    }
    glDepthFunc(static_cast<GLenum>(depthFunc));
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void TextRenderer::setPlateOpacity() {
    const float opacity = std::clamp(plateOpacity, 0.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, plateTexture_);
    if (opacity != plateTextureOpacity_) {
        // The text program takes its alpha from the texture: the opacity is the plate's texel.
        const auto texel = static_cast<unsigned char>(std::lround(opacity * 255.0f));
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &texel);
        plateTextureOpacity_ = opacity;
    }
}

float TextRenderer::measureText(const std::string& text, float scale) const {
    float width = 0.0f;
    for (char c : text) {
        auto found = glyphs.find(c);
        if (found != glyphs.end()) {
            width += static_cast<float>(found->second.advance >> 6) * scale;
        }
    }
    return width;
}
