/*
 * Generates the crate asset: a 256-pixel wooden texture and a box model using the whole 0..1
 * texture square, written as PNG, MTL and OBJ files into the given folder. paintCrate paints in
 * layers, each covering what came before: grain, the gaps between planks, a diagonal brace, the
 * frame boards, then dark seams and nail heads on top. generateCrate returns the box's triangle
 * count.
 */
#include "crate.h"

#include "image.h"
#include "obj_writer.h"
#include "random.h"
#include "shapes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {

constexpr int kSize = 256;
// Width in pixels of the frame boards along each edge; the planks fill the 204-pixel square inside
// them.
constexpr int kFrame = 26;

Image paintCrate() {
    const glm::vec3 plank = rgb(206, 146, 82);
    const glm::vec3 frame = rgb(168, 108, 56);
    const glm::vec3 gap = rgb(96, 58, 30);
    Image image(kSize, kSize, plank);
    // Grain: long streaks along the planks, faint enough that the outline pass ignores them.
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Dividing x by 64 and y only by 3 makes the noise change slowly across and fast down,
            // giving horizontal streaks.
            float streak = valueNoise(7, x / 64.0f, y / 3.0f, 4 * kSize / 64);
            image.set(x, y, image.get(x, y) * (0.95f + 0.08f * streak));
        }
    }
    // Four planks between the frame boards.
    int inner = kSize - 2 * kFrame;
    for (int i = 1; i < 4; ++i) {
        // Gap centres at 26 + 204·i/4, which gives y 77, 128 and 179, each drawn from y−2 to y+2.
        int y = kFrame + inner * i / 4;
        image.fillRect(kFrame, y - 2, kSize - kFrame, y + 2, gap);
    }
    // Diagonal brace, then the frame over its ends.
    float half = 13.0f;
    for (int y = kFrame; y < kSize - kFrame; ++y) {
        for (int x = kFrame; x < kSize - kFrame; ++x) {
            // Distance from the anti-diagonal x + y = 255. A pixel within 13 is brace and within
            // 15.5 a dark edge; for example, (128, 127) lies on the line.
            float distance = std::fabs(static_cast<float>(x - (kSize - 1 - y))) / std::sqrt(2.0f);
            if (distance < half) {
                image.set(x, y, frame);
            } else if (distance < half + 2.5f) {
                image.set(x, y, gap);
            }
        }
    }
    // The frame is painted after the brace, so its boards cover the brace's ends.
    image.fillRect(0, 0, kSize, kFrame, frame);
    image.fillRect(0, kSize - kFrame, kSize, kSize, frame);
    image.fillRect(0, 0, kFrame, kSize, frame);
    image.fillRect(kSize - kFrame, 0, kSize, kSize, frame);
    // Dark seams where the frame meets the planks, and nail heads in the corners.
    image.fillRect(kFrame - 2, kFrame - 2, kSize - kFrame + 2, kFrame + 1, gap);
    image.fillRect(kFrame - 2, kSize - kFrame - 1, kSize - kFrame + 2, kSize - kFrame + 2, gap);
    image.fillRect(kFrame - 2, kFrame - 2, kFrame + 1, kSize - kFrame + 2, gap);
    image.fillRect(kSize - kFrame - 1, kFrame - 2, kSize - kFrame + 2, kSize - kFrame + 2, gap);
    // Nail heads are centred at 13 and 243 on each axis, half a frame width in from each edge.
    for (int cx : {kFrame / 2, kSize - kFrame / 2}) {
        for (int cy : {kFrame / 2, kSize - kFrame / 2}) {
            image.fillRect(cx - 3, cy - 3, cx + 3, cy + 3, gap);
        }
    }
    return image;
}

}  // namespace

size_t generateCrate(const std::string& folder) {
    MeshObject crate{"crate", {}};
    MeshGroup& wood = crate.group("crateWood");
    // Two units wide and deep; the base sits at y −0.21, so the top is at 1.79.
    addBox(wood, glm::mat4(1.0f), glm::vec3(-1.0f, -0.21f, -1.0f), glm::vec3(1.0f, 1.79f, 1.0f),
           rectUv(glm::vec2(0.0f), glm::vec2(1.0f)));
    paintCrate().writePng(folder + "/crate.png");
    writeMtl(folder + "/crate.mtl", {{"crateWood", "crate.png"}});
    writeObj(folder + "/crate.obj", "crate.mtl", {crate});
    return crate.triangleCount();
}
