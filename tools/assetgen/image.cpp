/*
 * Supplies the 8-bit RGB Image the generators paint, tileable value noise for grain, the Palette
 * of flat swatches built on an Image, and PNG and JPG output through stb_image_write. Pixels are
 * stored row by row, three bytes each; set clips and quantises, and fillRect and addGrain write
 * through it, as Palette::add does through fillRect.
 */
#include "image.h"

#include "random.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

uint8_t toByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

uint32_t hash(uint32_t seed, int x, int y) {
    uint32_t h = seed * 0x9e3779b1u ^ static_cast<uint32_t>(x) * 0x85ebca77u ^
                 static_cast<uint32_t>(y) * 0xc2b2ae3du;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

// Coordinates wrap into [0, period), so the noise tiles every `period` cells: x = -1 with period 8
// gives 7. The top 24 bits over 2^24 − 1 give a value in [0, 1]. `period` must not be zero.
float lattice(uint32_t seed, int x, int y, int period) {
    int px = ((x % period) + period) % period;
    int py = ((y % period) + period) % period;
    return static_cast<float>(hash(seed, px, py) >> 8) / 16777215.0f;
}

}  // namespace

// Bilinear blend of the four lattice corners with smoothstep weights, so the result stays in [0,
// 1] and has no creases at cell edges; fx = 0.5 gives sx = 0.5.
float valueNoise(uint32_t seed, float x, float y, int period) {
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0);
    float fy = y - static_cast<float>(y0);
    float sx = fx * fx * (3.0f - 2.0f * fx);
    float sy = fy * fy * (3.0f - 2.0f * fy);
    float a = lattice(seed, x0, y0, period);
    float b = lattice(seed, x0 + 1, y0, period);
    float c = lattice(seed, x0, y0 + 1, period);
    float d = lattice(seed, x0 + 1, y0 + 1, period);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

Image::Image(int width, int height, const glm::vec3& fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height) * 3) {
    fillRect(0, 0, width, height, fill);
}

// Unlike set, no bounds check: (x, y) must lie inside the image.
glm::vec3 Image::get(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * width_ + x) * 3;
    return glm::vec3(pixels_[i], pixels_[i + 1], pixels_[i + 2]) / 255.0f;
}

void Image::set(int x, int y, const glm::vec3& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    size_t i = (static_cast<size_t>(y) * width_ + x) * 3;
    pixels_[i] = toByte(color.r);
    pixels_[i + 1] = toByte(color.g);
    pixels_[i + 2] = toByte(color.b);
}

void Image::fillRect(int x0, int y0, int x1, int y1, const glm::vec3& color) {
    for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) {
            set(x, y, color);
        }
    }
}

void Image::addGrain(uint32_t seed, float amplitude, int cells) {
    // Maps the width onto `cells` noise cells, so the grain wraps across the left and right edges;
    // with width 256 and 8 cells, scale is 1/32, and y uses the same scale.
    float scale = static_cast<float>(cells) / static_cast<float>(width_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            float n = valueNoise(seed, x * scale, y * scale, cells);
            set(x, y, get(x, y) * (1.0f + amplitude * (n - 0.5f)));
        }
    }
}

// Flips y: row 0 gives v = 1; with height 128, y = 96 gives v = 0.25.
glm::vec2 Image::uv(float x, float y) const {
    return glm::vec2(x / static_cast<float>(width_), 1.0f - y / static_cast<float>(height_));
}

void Image::writePng(const std::string& path) const {
    if (!stbi_write_png(path.c_str(), width_, height_, 3, pixels_.data(), width_ * 3)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    }
}

void Image::writeJpg(const std::string& path, int quality) const {
    if (!stbi_write_jpg(path.c_str(), width_, height_, 3, pixels_.data(), quality)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    }
}

Palette::Palette(int columns, int rows, int cell)
    : columns_(columns), rows_(rows), cell_(cell), image_(columns * cell, rows * cell) {}

int Palette::add(const glm::vec3& color) {
    // used_ grows even when full, so every later add prints the message and hands back swatch 0.
    int index = used_++;
    if (index >= columns_ * rows_) {
        std::fprintf(stderr, "assetgen: palette full\n");
        return 0;
    }
    // Row-major: with 8 columns, index 10 is column 2, row 1.
    int x = (index % columns_) * cell_;
    int y = (index / columns_) * cell_;
    image_.fillRect(x, y, x + cell_, y + cell_, color);
    return index;
}

glm::vec2 Palette::uv(int index) const {
    // Adding 0.5 centres on the swatch: with 16-pixel cells, index 0 maps to pixel (8, 8).
    float x = (static_cast<float>(index % columns_) + 0.5f) * static_cast<float>(cell_);
    float y = (static_cast<float>(index / columns_) + 0.5f) * static_cast<float>(cell_);
    return image_.uv(x, y);
}

glm::vec3 rgb(int r, int g, int b) {
    return glm::vec3(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)) / 255.0f;
}
