#pragma once

#include "render/shader.h"

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <vector>

/// The Liberation Sans that Debian's fonts-liberation2 installs (the package depends on it): the
/// font drawn with when the game's own cannot be read.
inline constexpr const char* kSystemFontPath =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

/// One rasterised character: its bitmap texture and its metrics at 48 pixels.
struct Glyph {
    unsigned int textureId = 0;  ///< GL texture holding the coverage in its red channel.
    glm::ivec2 size{0};          ///< Bitmap width and rows, in pixels.
    glm::ivec2 bearing{0};       ///< Bitmap left and top from the pen on the baseline, in pixels.
    unsigned int advance = 0;    ///< Horizontal advance in 1/64 pixel.
};

/// Draws lines of text in window pixels (origin bottom left, y up) with one texture per glyph.
/// So that text reads over any part of the street, a line of two or more glyphs is drawn on a
/// dark translucent plate. Any line, a lone glyph such as the crosshair too, gets a dark outline
/// round its letters when `outlineWidth` asks for one.
///
/// Construction enables blending with (source alpha, one minus source alpha) and sets the unpack
/// alignment to 1; the rest of the game's texture uploads rely on both staying so.
class TextRenderer {
public:
    int screenHeight;              ///< Height of the picture drawn into, in pixels.
    int screenWidth;               ///< Width of the picture drawn into, in pixels.
    Shader shader;                 ///< The text program: "projection" (mat4), "textColor" (vec3).
    std::map<char, Glyph> glyphs;  ///< Codes 0 to 127 that the font could render.
    unsigned int vao = 0;
    unsigned int vbo = 0;         ///< The last line's quads: 6 vertices of (x, y, s, t) each.
    glm::vec3 shadeColor{0.05f};  ///< Colour of the plate and of the outline.
    /// Opacity of the plate, 0 to 1; 0 draws none.
    float plateOpacity = 0.85f;
    /// How far the plate reaches beyond the letters at scale 1, in pixels. It spans the font's
    /// tallest letter or digit and its deepest descender whatever the line holds.
    float platePadding = 6.0f;
    /// How far a dark outline reaches beyond each glyph, at scale 1 in pixels;
    /// scaled with the text but never under 1 pixel. 0 or less draws no outline.
    float outlineWidth = 0.0f;

    /// The font file the glyphs came from; empty when no font could be read.
    std::string fontFile;

    /// Rasterises codes 0 to 127 of the TrueType font at `fontPath` at 48 pixels. A font that
    /// cannot be read (missing, a folder, damaged) or that renders no printable glyph is reported
    /// ("ERROR::FREETYPE: Failed to load font", then a line naming it) and `fallbackFontPath` is
    /// read instead; with neither, the glyph table stays empty. A printable glyph that fails or
    /// renders empty is reported and left out. Nothing is fatal.
    TextRenderer(Shader shader, int screenWidth, int screenHeight,
                 const std::string& fontPath = "../assets/fonts/arial.ttf",
                 const std::string& fallbackFontPath = kSystemFontPath);

    /// Draws `text` with its pen starting at (`x`, `y`) on the baseline, in window pixels, with
    /// glyphs `scale` times their 48-pixel size. Uses the caller's blend and depth state, except
    /// that the depth function is GL_LEQUAL while drawing (the letters lie on their plate or
    /// outline at the same depth) and is restored afterwards.
    void renderText(std::string text, float x, float y, float scale, glm::vec3 color);

    /// Draws into a picture of `width` x `height` pixels from now on (a resized window), so a
    /// glyph keeps its shape and a position its pixels.
    void resize(int width, int height);

    /// How far `renderText` moves the pen over `text` at `scale`: the glyphs' whole-pixel
    /// advances times `scale`, in pixels. Codes without a glyph add nothing.
    float measureText(const std::string& text, float scale) const;

private:
    // Binds the plate's texture, first setting its texel to `plateOpacity` if that changed.
    void setPlateOpacity();

    float lineAscent_ = 0.0f;        // over letters and digits at scale 1, pixels
    float lineDescent_ = 0.0f;       // below the baseline, positive, pixels
    unsigned int plateTexture_ = 0;  // one texel of the plate's opacity
    float plateTextureOpacity_ = -1.0f;
    std::vector<float> vertices_;      // kept between lines so drawing does not allocate
    std::vector<unsigned int> inked_;  // texture of each glyph's quads in `vertices_`
};
