#pragma once

#include "render/shader.h"

#include <glm/glm.hpp>

#include <map>
#include <string>

/// One rasterised character: its bitmap texture and its metrics at 48 pixels.
struct Glyph {
    unsigned int textureId = 0;  ///< GL texture holding the coverage in its red channel.
    glm::ivec2 size{0};          ///< Bitmap width and rows, in pixels.
    glm::ivec2 bearing{0};       ///< Bitmap left and top from the pen on the baseline, in pixels.
    unsigned int advance = 0;    ///< Horizontal advance in 1/64 pixel.
};

/// Draws lines of text in window pixels (origin bottom left, y up) with one texture per glyph.
///
/// Construction enables blending with (source alpha, one minus source alpha) and sets the unpack
/// alignment to 1; the rest of the game's texture uploads rely on both staying so.
class TextRenderer {
public:
    int screenHeight;              ///< Window height at construction, in pixels.
    int screenWidth;               ///< Window width at construction, in pixels.
    Shader shader;                 ///< The text program: "projection" (mat4), "textColor" (vec3).
    std::map<char, Glyph> glyphs;  ///< Codes 0 to 127 that the font could render.
    unsigned int vao = 0;
    unsigned int vbo = 0;  ///< One quad: 6 vertices of (x, y, s, t), 96 bytes.

    /// Rasterises codes 0 to 127 of the TrueType font at `fontPath` at 48 pixels. A font that
    /// cannot be read, or that renders no printable glyph, is reported and leaves the glyph table
    /// empty; a printable glyph that fails or renders empty is reported and left out. Nothing is
    /// fatal.
    TextRenderer(Shader shader, int screenWidth, int screenHeight,
                 const std::string& fontPath = "../assets/fonts/arial.ttf");

    /// Draws `text` with its pen starting at (`x`, `y`) on the baseline, in window pixels, with
    /// glyphs `scale` times their 48-pixel size. Uses the caller's blend and depth state.
    void renderText(std::string text, float x, float y, float scale, glm::vec3 color);

    /// How far `renderText` moves the pen over `text` at `scale`: the glyphs' whole-pixel
    /// advances times `scale`, in pixels. Codes without a glyph add nothing.
    float measureText(const std::string& text, float scale) const;
};
