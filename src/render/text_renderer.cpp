#include "render/text_renderer.h"

#include "common/console.h"

#include <glad/gl.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <utility>

namespace {

// Each glyph is one quad of two triangles, (x, y, s, t) per vertex.
constexpr GLsizeiptr kQuadBytes = sizeof(float) * 6 * 4;

// Printable codes other than the blank must leave ink; a cut font loads its glyphs without an
// error but with empty outlines.
bool needsInk(unsigned char c) {
    return c > ' ' && c < 127;
}

// Rasterises every code below 128 into `glyphs`; a code FreeType cannot render, or renders
// without the ink it must have, has no entry and is reported. A font where no glyph has ink is
// reported once as a font failure and leaves the table empty.
void loadGlyphs(FT_Face face, std::map<char, Glyph>& glyphs) {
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
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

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
        return;
    }
    for (int i = 0; i < failed; ++i) {
        reportLine("ERROR::FREETYTPE: Failed to load Glyph");
    }
}

}  // namespace

TextRenderer::TextRenderer(Shader shader, int screenWidth, int screenHeight,
                           const std::string& fontPath)
    : screenHeight(screenHeight), screenWidth(screenWidth), shader(std::move(shader)) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Fixed at the start size: a resized window stretches the text with the viewport.
    glm::mat4 projection =
        glm::ortho(0.0f, static_cast<float>(screenWidth), 0.0f, static_cast<float>(screenHeight));
    this->shader.use();
    this->shader.setMat4("projection", projection);

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool libraryReady = FT_Init_FreeType(&library) == 0;
    if (!libraryReady) {
        reportLine("ERROR::FREETYPE: Could not init FreeType Library");
    }
    bool faceReady = false;
    if (libraryReady) {
        faceReady = FT_New_Face(library, fontPath.c_str(), 0, &face) == 0;
        if (!faceReady) {
            reportLine("ERROR::FREETYPE: Failed to load font");
        }
    }
    if (faceReady) {
        FT_Set_Pixel_Sizes(face, 0, 48);
    }

    // Glyph bitmaps are one byte per pixel with rows of any width; model and sky uploads rely
    // on this too.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    if (faceReady) {
        loadGlyphs(face, glyphs);
        FT_Done_Face(face);
    } else {
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    if (libraryReady) {
        FT_Done_FreeType(library);
    }

    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, kQuadBytes, nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

void TextRenderer::renderText(std::string text, float x, float y, float scale, glm::vec3 color) {
    shader.use();
    shader.setVec3("textColor", color.x, color.y, color.z);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);

    for (char c : text) {
        // Codes the font lacks (128 and up among them) draw as an empty glyph that does not move
        // the pen.
        const Glyph& glyph = glyphs[c];

        float xpos = x + static_cast<float>(glyph.bearing.x) * scale;
        float ypos = y - static_cast<float>(glyph.size.y - glyph.bearing.y) * scale;
        float w = static_cast<float>(glyph.size.x) * scale;
        float h = static_cast<float>(glyph.size.y) * scale;
        // The bitmap's first row is its top, so t runs downwards.
        float vertices[6][4] = {
            {xpos, ypos + h, 0.0f, 0.0f}, {xpos, ypos, 0.0f, 1.0f},
            {xpos + w, ypos, 1.0f, 1.0f}, {xpos, ypos + h, 0.0f, 0.0f},
            {xpos + w, ypos, 1.0f, 1.0f}, {xpos + w, ypos + h, 1.0f, 0.0f},
        };
        glBindTexture(GL_TEXTURE_2D, glyph.textureId);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(vertices), vertices);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glDrawArrays(GL_TRIANGLES, 0, 6);

        // Whole pixels only: the 26.6 fraction is dropped before scaling.
        x += static_cast<float>(glyph.advance >> 6) * scale;
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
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
