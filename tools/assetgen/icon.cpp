#include "icon.h"

#include "image.h"

#include <glm/glm.hpp>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

constexpr int kSamples = 4;         // per pixel along each axis
constexpr float kOutline = 0.035f;  // ink width, icon units
constexpr float kCrease = 0.018f;   // ink where the head overlaps the ears, icon units
constexpr float kDegrees = 3.14159265358979f / 180.0f;

// The raccoon's own palette (raccoon.cpp), so the icon matches the model in the game.
const glm::vec3 kFur = rgb(152, 150, 150);
const glm::vec3 kDark = rgb(40, 38, 44);
const glm::vec3 kLight = rgb(238, 234, 228);
const glm::vec3 kEyeWhite = rgb(250, 250, 250);
const glm::vec3 kPupil = rgb(16, 16, 20);
const glm::vec3 kNose = rgb(28, 24, 28);
const glm::vec3 kEarInside = rgb(70, 62, 66);

// Shapes are signed distances in icon units (the icon is the unit square, y down), negative
// inside; the outline is then just the silhouette grown by the ink width.
float ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii, float degrees = 0.0f) {
    glm::vec2 d = p - centre;
    float c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
    d = glm::vec2(c * d.x + s * d.y, -s * d.x + c * d.y);
    // First-order distance: exact on the boundary, so ink and insets keep an even width.
    float k0 = glm::length(d / radii);
    float k1 = glm::length(d / (radii * radii));
    return k1 > 0.0f ? k0 * (k0 - 1.0f) / k1 : -std::min(radii.x, radii.y);
}

float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

float triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    float d = std::min({segment(p, a, b), segment(p, b, c), segment(p, c, a)});
    auto side = [&](glm::vec2 u, glm::vec2 v) {
        return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
    };
    float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
    bool inside =
        (s0 >= 0.0f && s1 >= 0.0f && s2 >= 0.0f) || (s0 <= 0.0f && s1 <= 0.0f && s2 <= 0.0f);
    return inside ? -d : d;
}

// Blends two shapes over `k` so the joint has no notch for the ink to follow.
float smoothUnion(float a, float b, float k) {
    float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1.0f - h);
}

// These take the point mirrored into the left half: the face is symmetric, so only that half is
// described.
float head(glm::vec2 m) {
    float crown = ellipse(m, {0.5f, 0.48f}, {0.30f, 0.27f});
    float cheeks = ellipse(m, {0.5f, 0.62f}, {0.39f, 0.19f});
    float chin = ellipse(m, {0.5f, 0.70f}, {0.22f, 0.18f});
    float tuft = triangle(m, {0.15f, 0.55f}, {0.04f, 0.73f}, {0.24f, 0.76f}) + 0.012f;
    return smoothUnion(smoothUnion(smoothUnion(crown, cheeks, 0.08f), chin, 0.06f), tuft, 0.03f);
}

float ear(glm::vec2 m) {
    return triangle(m, {0.19f, 0.08f}, {0.12f, 0.40f}, {0.42f, 0.30f}) - 0.04f;
}

float mask(glm::vec2 m) {
    float patch = ellipse(m, {0.33f, 0.52f}, {0.20f, 0.105f}, 18.0f);
    float droop = ellipse(m, {0.19f, 0.60f}, {0.08f, 0.07f});
    float bridge = ellipse(m, {0.5f, 0.48f}, {0.10f, 0.04f});
    return smoothUnion(smoothUnion(patch, droop, 0.04f), bridge, 0.05f);
}

float muzzle(glm::vec2 m) {
    float snout = ellipse(m, {0.5f, 0.71f}, {0.17f, 0.13f});
    float cheek = ellipse(m, {0.31f, 0.72f}, {0.12f, 0.08f}, -15.0f);
    return smoothUnion(snout, cheek, 0.05f);
}

// One flat colour over the region where `shape` is negative; later layers paint over earlier
// ones. Flat regions are what both the pixels and the traced outlines need.
struct Layer {
    glm::vec3 colour;
    std::function<float(glm::vec2)> shape;
};

// The face is symmetric, so the mirrored shapes take the point folded into the left half.
glm::vec2 fold(glm::vec2 p) {
    return glm::vec2(std::min(p.x, 1.0f - p.x), p.y);
}

float intersect(float a, float b) {
    return std::max(a, b);
}

const std::vector<Layer>& layers() {
    static const std::vector<Layer> all = [] {
        auto silhouette = [](glm::vec2 p) { return std::min(head(fold(p)), ear(fold(p))); };
        auto onFace = [](std::function<float(glm::vec2)> feature) {
            return [feature](glm::vec2 p) { return intersect(feature(p), head(fold(p))); };
        };
        // Pupils and highlights are not mirrored: both eyes look the same way and catch one light.
        auto eyes = [](glm::vec2 offset, float radius) {
            return [offset, radius](glm::vec2 p) {
                glm::vec2 eye(p.x < 0.5f ? 0.35f : 0.65f, 0.52f);
                return ellipse(p, eye + offset, glm::vec2(radius));
            };
        };
        std::vector<Layer> l;
        l.push_back({kDark, [=](glm::vec2 p) { return silhouette(p) - kOutline; }});
        l.push_back({kFur, [](glm::vec2 p) { return ear(fold(p)); }});
        l.push_back({kEarInside, [](glm::vec2 p) { return ear(fold(p)) + 0.055f; }});
        l.push_back({kFur, [](glm::vec2 p) { return head(fold(p)); }});
        // The head sits in front of the ears; ink the crease so they do not merge into it.
        l.push_back({kDark, [](glm::vec2 p) { return intersect(head(fold(p)), ear(fold(p))); }});
        l.push_back({kFur, [](glm::vec2 p) { return head(fold(p)) + kCrease; }});
        l.push_back({kLight, onFace([](glm::vec2 p) {
                         return ellipse(fold(p), {0.33f, 0.395f}, {0.12f, 0.045f}, 12.0f);
                     })});
        l.push_back({kDark, onFace([](glm::vec2 p) { return mask(fold(p)); })});
        l.push_back({kLight, onFace([](glm::vec2 p) { return muzzle(fold(p)); })});
        l.push_back({kEyeWhite, eyes(glm::vec2(0.0f), 0.08f)});
        l.push_back({kPupil, eyes(glm::vec2(0.0f, 0.01f), 0.058f)});
        l.push_back({kEyeWhite, eyes(glm::vec2(-0.02f, -0.012f), 0.02f)});
        // A short philtrum into two little arcs: the raccoon's smile.
        l.push_back({kNose, [](glm::vec2 p) {
                         glm::vec2 m = fold(p);
                         float arcs = intersect(
                             std::abs(ellipse(m, {0.465f, 0.715f}, glm::vec2(0.035f))) - 0.011f,
                             0.715f - m.y);
                         return std::min(arcs, segment(m, {0.5f, 0.66f}, {0.5f, 0.72f}) - 0.011f);
                     }});
        l.push_back({kNose, [](glm::vec2 p) {
                         return ellipse(fold(p), {0.5f, 0.64f}, {0.075f, 0.05f});
                     }});
        l.push_back({kLight, [](glm::vec2 p) {
                         return ellipse(p, {0.48f, 0.625f}, {0.022f, 0.012f});
                     }});
        return l;
    }();
    return all;
}

// The drawing fills the unit square edge to edge; the icon shrinks it about its middle so every
// size keeps a clear margin, as icon themes expect.
constexpr float kScale = 0.84f;
const glm::vec2 kDrawingCentre(0.5f, 0.46f);

glm::vec2 toDrawing(glm::vec2 icon) {
    return (icon - glm::vec2(0.5f)) / kScale + kDrawingCentre;
}

// Colour of one point of the icon (unit square, y down); alpha 0 outside every layer.
glm::vec4 paint(glm::vec2 icon) {
    const glm::vec2 p = toDrawing(icon);
    const std::vector<Layer>& all = layers();
    for (auto layer = all.rbegin(); layer != all.rend(); ++layer) {
        if (layer->shape(p) <= 0.0f) {
            return glm::vec4(layer->colour, 1.0f);
        }
    }
    return glm::vec4(0.0f);
}

uint8_t toByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

bool writeIcon(const std::string& path, int size) {
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4, 0);
    const float step = 1.0f / static_cast<float>(size * kSamples);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Premultiplied sums, so transparent samples add no colour to the edge.
            glm::vec4 sum(0.0f);
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    glm::vec2 p((static_cast<float>(x * kSamples + sx) + 0.5f) * step,
                                (static_cast<float>(y * kSamples + sy) + 0.5f) * step);
                    glm::vec4 s = paint(p);
                    sum += glm::vec4(glm::vec3(s) * s.a, s.a);
                }
            }
            uint8_t* out = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            if (sum.a > 0.0f) {
                glm::vec3 colour = glm::vec3(sum) / sum.a;
                out[0] = toByte(colour.r);
                out[1] = toByte(colour.g);
                out[2] = toByte(colour.b);
                out[3] = toByte(sum.a / static_cast<float>(kSamples * kSamples));
            }
        }
    }
    return stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4) != 0;
}

using Loop = std::vector<glm::vec2>;

// Outlines of the region where `shape` is negative, as closed loops in icon units, found by
// marching squares over a `cells` × `cells` grid. Each crossing of a grid edge is shared by the
// two cells beside it, so every crossing joins exactly two segments and the segments chain into
// loops without any bookkeeping of direction; the even-odd fill rule then needs none either.
std::vector<Loop> trace(const std::function<float(glm::vec2)>& shape, int cells) {
    const int points = cells + 1;
    std::vector<float> field(static_cast<size_t>(points) * points);
    auto at = [&](int x, int y) -> float& { return field[static_cast<size_t>(y) * points + x]; };
    auto corner = [&](int x, int y) {
        return glm::vec2(static_cast<float>(x), static_cast<float>(y)) / static_cast<float>(cells);
    };
    for (int y = 0; y < points; ++y) {
        for (int x = 0; x < points; ++x) {
            bool border = x == 0 || y == 0 || x == cells || y == cells;
            // Outside on the border, so every loop closes inside the grid.
            at(x, y) = border ? 1.0f : shape(toDrawing(corner(x, y)));
        }
    }
    // Crossings are named by their grid edge: 2 * corner index, plus 1 for the vertical edge.
    auto horizontal = [&](int x, int y) { return 2 * (y * points + x); };
    auto vertical = [&](int x, int y) { return 2 * (y * points + x) + 1; };
    std::map<int, glm::vec2> where;
    std::map<int, std::vector<int>> joined;
    auto crossing = [&](int edge, int x0, int y0, int x1, int y1) {
        float a = at(x0, y0), b = at(x1, y1);
        float t = a / (a - b);
        where[edge] = glm::mix(corner(x0, y0), corner(x1, y1), t);
        return edge;
    };
    auto join = [&](int a, int b) {
        joined[a].push_back(b);
        joined[b].push_back(a);
    };
    for (int y = 0; y < cells; ++y) {
        for (int x = 0; x < cells; ++x) {
            bool a = at(x, y) <= 0.0f, b = at(x + 1, y) <= 0.0f;
            bool c = at(x + 1, y + 1) <= 0.0f, d = at(x, y + 1) <= 0.0f;
            std::vector<int> crossed;
            if (a != b)
                crossed.push_back(crossing(horizontal(x, y), x, y, x + 1, y));
            if (b != c)
                crossed.push_back(crossing(vertical(x + 1, y), x + 1, y, x + 1, y + 1));
            if (d != c)
                crossed.push_back(crossing(horizontal(x, y + 1), x, y + 1, x + 1, y + 1));
            if (a != d)
                crossed.push_back(crossing(vertical(x, y), x, y, x, y + 1));
            if (crossed.size() == 2) {
                join(crossed[0], crossed[1]);
            } else if (crossed.size() == 4) {
                // A saddle: the cell's middle decides which diagonal corners are connected.
                float middle = 0.25f * (at(x, y) + at(x + 1, y) + at(x + 1, y + 1) + at(x, y + 1));
                if ((middle <= 0.0f) == a) {
                    join(crossed[0], crossed[1]);
                    join(crossed[2], crossed[3]);
                } else {
                    join(crossed[0], crossed[3]);
                    join(crossed[1], crossed[2]);
                }
            }
        }
    }
    std::vector<Loop> loops;
    std::map<int, bool> used;
    for (const auto& [start, next] : joined) {
        if (used[start]) {
            continue;
        }
        Loop loop;
        int previous = -1, current = start;
        while (!used[current]) {
            used[current] = true;
            loop.push_back(where[current]);
            const std::vector<int>& ends = joined[current];
            int following = ends[0] != previous ? ends[0] : ends[1];
            previous = current;
            current = following;
        }
        loops.push_back(std::move(loop));
    }
    return loops;
}

// Keeps the points of `loop[first..last]` that stray more than `tolerance` from the chord
// (Ramer-Douglas-Peucker), so the file holds corners, not every grid crossing.
void simplify(const Loop& loop, size_t first, size_t last, float tolerance, Loop& out) {
    glm::vec2 a = loop[first], b = loop[last % loop.size()];
    float farthest = 0.0f;
    size_t pick = first;
    for (size_t i = first + 1; i < last; ++i) {
        float d = a == b ? glm::length(loop[i] - a) : segment(loop[i], a, b);
        if (d > farthest) {
            farthest = d;
            pick = i;
        }
    }
    if (farthest > tolerance) {
        simplify(loop, first, pick, tolerance, out);
        simplify(loop, pick, last, tolerance, out);
    } else {
        out.push_back(a);
    }
}

bool writeSvg(const std::string& path) {
    constexpr int kCells = 512;
    constexpr float kSize = 256.0f;              // the view box, in its own units
    constexpr float kTolerance = 0.15f / kSize;  // in icon units
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        return false;
    }
    std::fprintf(file,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                 "viewBox=\"0 0 256 256\">\n");
    // Spelled out on every path although it is the default: some renderers stroke without it.
    for (const Layer& layer : layers()) {
        std::vector<Loop> loops = trace(layer.shape, kCells);
        if (loops.empty()) {
            continue;
        }
        std::fprintf(file,
                     "<path fill=\"#%02x%02x%02x\" fill-rule=\"evenodd\" stroke=\"none\" d=\"",
                     toByte(layer.colour.r), toByte(layer.colour.g), toByte(layer.colour.b));
        for (const Loop& loop : loops) {
            // Split at the point farthest from the first, so both halves have a real chord.
            size_t half = 0;
            for (size_t i = 1; i < loop.size(); ++i) {
                if (glm::length(loop[i] - loop[0]) > glm::length(loop[half] - loop[0])) {
                    half = i;
                }
            }
            Loop kept;
            if (half > 0) {
                simplify(loop, 0, half, kTolerance, kept);
                simplify(loop, half, loop.size(), kTolerance, kept);
            }
            if (kept.size() < 3) {
                continue;
            }
            for (size_t i = 0; i < kept.size(); ++i) {
                std::fprintf(file, "%s%.2f %.2f", i == 0 ? "M" : "L", kept[i].x * kSize,
                             kept[i].y * kSize);
            }
            std::fprintf(file, "Z");
        }
        std::fprintf(file, "\"/>\n");
    }
    std::fprintf(file, "</svg>\n");
    return std::fclose(file) == 0;
}

}  // namespace

int generateIcons(const std::string& folder, const std::string& scalableFolder) {
    int written = 0;
    for (int size : kIconSizes) {
        if (!writeIcon(folder + "/kelvarn-" + std::to_string(size) + ".png", size)) {
            return -1;
        }
        ++written;
    }
    if (!writeSvg(scalableFolder + "/kelvarn.svg")) {
        return -1;
    }
    return written + 1;
}
