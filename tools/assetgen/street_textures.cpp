#include "street_textures.h"

#include "random.h"

#include <cmath>

namespace street {

namespace {

constexpr int kCellWidth = 128;  // pixels per bay: 32 per world unit
constexpr int kCellHeight = 160;

struct Scheme {
    glm::vec3 wall;
    glm::vec3 door;
};

const Scheme kSchemeColors[kSchemes] = {
    {rgb(196, 102, 80), rgb(62, 112, 164)},   // brick red, blue door
    {rgb(234, 196, 112), rgb(156, 64, 60)},   // mustard, red door
    {rgb(134, 198, 172), rgb(204, 124, 62)},  // mint, orange door
    {rgb(164, 164, 210), rgb(88, 142, 82)},   // lavender, green door
    {rgb(240, 172, 134), rgb(72, 94, 144)},   // peach, navy door
};

const glm::vec3 kTrim = rgb(248, 244, 232);
const glm::vec3 kLedge = rgb(228, 220, 198);
const glm::vec3 kGlassTop = rgb(150, 200, 230);
const glm::vec3 kGlassBottom = rgb(96, 150, 196);

void paintGlass(Image& image, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        float t = static_cast<float>(y - y0) / static_cast<float>(y1 - y0);
        glm::vec3 color = kGlassTop + (kGlassBottom - kGlassTop) * t;
        for (int x = x0; x < x1; ++x) {
            // A soft diagonal sheen; too faint to be outlined.
            float sheen = std::fabs(static_cast<float>((x - x0) - (y - y0)) * 0.5f - 10.0f);
            image.set(x, y, color * (sheen < 6.0f ? 1.08f : 1.0f));
        }
    }
}

void paintCell(Image& image, int ox, int oy, const Scheme& scheme, BayKind kind) {
    auto rect = [&](int x0, int y0, int x1, int y1, const glm::vec3& color) {
        image.fillRect(ox + x0, oy + y0, ox + x1, oy + y1, color);
    };
    rect(0, 0, kCellWidth, kCellHeight, scheme.wall);
    // Ledges top and bottom are the same in every scheme, so mipmaps blend like with like
    // where cells of different schemes meet.
    rect(0, 0, kCellWidth, 6, kLedge);
    rect(0, kCellHeight - 6, kCellWidth, kCellHeight, kLedge);
    // A painted shadow line along each ledge: the outline pass alone gives a broken line where
    // the ledge is blurred between two rows of pixels, and none at all on the paler walls.
    rect(0, 6, kCellWidth, 8, scheme.wall * 0.6f);
    rect(0, kCellHeight - 8, kCellWidth, kCellHeight - 6, scheme.wall * 0.6f);
    switch (kind) {
        case kWindowBay:
            rect(30, 22, 98, 28, kTrim);  // lintel
            rect(34, 28, 94, 118, kTrim);
            paintGlass(image, ox + 40, oy + 34, ox + 88, oy + 112);
            rect(62, 34, 66, 112, kTrim);
            rect(40, 66, 88, 70, kTrim);
            rect(28, 118, 100, 125, kTrim);  // sill
            break;
        case kDoorBay:
            rect(34, 20, 94, kCellHeight - 6, kTrim);
            paintGlass(image, ox + 40, oy + 26, ox + 88, oy + 40);  // transom
            rect(40, 40, 88, 46, kTrim);
            rect(42, 46, 86, kCellHeight - 6, scheme.door);
            paintGlass(image, ox + 50, oy + 56, ox + 78, oy + 88);
            rect(50, 100, 78, 140, scheme.door * 0.86f);  // panel
            rect(78, 104, 83, 109, rgb(236, 196, 90));    // knob
            break;
        case kShopBay: {
            rect(6, 14, 122, 152, kTrim);
            paintGlass(image, ox + 12, oy + 20, ox + 116, oy + 146);
            rect(12, 52, 116, 56, kTrim);
            // Goods on display in the bottom of the window.
            const glm::vec3 goods[] = {rgb(230, 92, 80), rgb(250, 210, 90), rgb(110, 190, 110),
                                       rgb(240, 150, 190)};
            for (int i = 0; i < 5; ++i) {
                int x = 18 + i * 19;
                int top = 118 + (i % 2) * 8;
                rect(x, top, x + 14, 146, goods[i % 4]);
            }
            break;
        }
        case kPlainWall:
            break;
    }
}

}  // namespace

Image paintRoad(float roadWidth) {
    const int width = 256;   // along x: 21 px per unit
    const int height = 512;  // across the road
    Image image(width, height, rgb(82, 84, 90));
    image.addGrain(21, 0.06f, 16);
    const glm::vec3 paint = rgb(240, 240, 232);
    const float halfLine = 0.18f;
    for (int y = 0; y < height; ++y) {
        // Row 0 is the far kerb (v = 1), the last row the near one (v = 0).
        float z = (1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height)) * roadWidth;
        bool edgeLine =
            std::fabs(z - 0.7f) < halfLine || std::fabs(z - (roadWidth - 0.7f)) < halfLine;
        bool centreLine = std::fabs(z - roadWidth * 0.5f) < halfLine;
        for (int x = 0; x < width; ++x) {
            bool dash = static_cast<float>(x) < 0.45f * static_cast<float>(width);
            if (edgeLine || (centreLine && dash)) {
                image.set(x, y, paint);
            }
        }
    }
    return image;
}

Image paintPaving() {
    const int size = 256;
    Image image(size, size, rgb(206, 200, 190));
    image.addGrain(31, 0.05f, 8);
    const glm::vec3 joint = rgb(184, 178, 168);
    for (int i = 0; i < 2; ++i) {
        int p = i * size / 2;
        image.fillRect(p, 0, p + 3, size, joint);
        image.fillRect(0, p, size, p + 3, joint);
    }
    return image;
}

Image paintFacades() {
    Image atlas(kCellWidth * kBayKinds, kCellHeight * kSchemes);
    for (int scheme = 0; scheme < kSchemes; ++scheme) {
        for (int kind = 0; kind < kBayKinds; ++kind) {
            paintCell(atlas, kind * kCellWidth, scheme * kCellHeight, kSchemeColors[scheme],
                      static_cast<BayKind>(kind));
        }
    }
    atlas.addGrain(41, 0.04f, 32);
    return atlas;
}

void facadeCell(const Image& atlas, int scheme, BayKind kind, glm::vec2& low, glm::vec2& high) {
    float x0 = static_cast<float>(kind * kCellWidth);
    float y0 = static_cast<float>(scheme * kCellHeight);
    low = atlas.uv(x0, y0 + kCellHeight);
    high = atlas.uv(x0 + kCellWidth, y0);
}

}  // namespace street
