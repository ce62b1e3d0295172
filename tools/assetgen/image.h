#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

/// An 8-bit RGB picture, row 0 at the top (as image files store it).
class Image {
public:
    Image(int width, int height, const glm::vec3& fill = glm::vec3(0.0f));

    int width() const { return width_; }
    int height() const { return height_; }

    glm::vec3 get(int x, int y) const;
    void set(int x, int y, const glm::vec3& color);
    /// Fills the pixels [x0, x1) × [y0, y1), clipped to the image.
    void fillRect(int x0, int y0, int x1, int y1, const glm::vec3& color);
    /// Multiplies every pixel by 1 + amplitude × (noise − 0.5); a gentle grain that stays
    /// well below the outline threshold.
    void addGrain(uint32_t seed, float amplitude, int cells);

    /// Texture coordinate (OBJ convention, v = 0 at the bottom row) of pixel position (x, y).
    glm::vec2 uv(float x, float y) const;

    void writePng(const std::string& path) const;
    void writeJpg(const std::string& path, int quality) const;

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
};

/// A texture of flat colour swatches, for parts that are one colour: all their texture
/// coordinates point at the middle of their swatch, so mipmapping cannot bleed neighbours in.
class Palette {
public:
    /// `columns` × `rows` swatches of `cell` pixels each.
    Palette(int columns, int rows, int cell);

    /// Paints the next free swatch and returns its index.
    int add(const glm::vec3& color);
    /// Texture coordinate of the middle of swatch `index`.
    glm::vec2 uv(int index) const;

    const Image& image() const { return image_; }

private:
    int columns_;
    int rows_;
    int cell_;
    int used_ = 0;
    Image image_;
};

/// Colour from 0–255 components, as colours are usually picked.
glm::vec3 rgb(int r, int g, int b);
