#include "raccoon.h"

#include "image.h"
#include "obj_writer.h"
#include "shapes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

struct Swatches {
    glm::vec2 fur, dark, light, legs, eyeWhite, pupil, nose, earInside;
    // Tail rings run along u of this horizontal strip, base at the left.
    float stripeV = 0.0f;
};

struct Pose {
    float stride;     ///< leg swing in degrees; front-left and hind-right swing forward
    float tailSwing;  ///< tail turn about the vertical, degrees
    float tailLift;   ///< tail turn about the side axis, degrees
};

Image paintTexture(Swatches& s) {
    Palette palette(8, 8, 16);
    s.fur = palette.uv(palette.add(rgb(152, 150, 150)));
    s.dark = palette.uv(palette.add(rgb(40, 38, 44)));
    s.light = palette.uv(palette.add(rgb(238, 234, 228)));
    s.legs = palette.uv(palette.add(rgb(84, 82, 86)));
    s.eyeWhite = palette.uv(palette.add(rgb(250, 250, 250)));
    s.pupil = palette.uv(palette.add(rgb(16, 16, 20)));
    s.nose = palette.uv(palette.add(rgb(28, 24, 28)));
    s.earInside = palette.uv(palette.add(rgb(70, 62, 66)));

    Image image = palette.image();
    // The lower half holds the ringed tail strip: grey at the root, five dark rings, dark tip.
    const glm::vec3 ring = rgb(40, 38, 44);
    const glm::vec3 fur = rgb(152, 150, 150);
    for (int x = 0; x < image.width(); ++x) {
        float t = (static_cast<float>(x) + 0.5f) / static_cast<float>(image.width());
        float phase = t * 5.6f - std::floor(t * 5.6f);
        bool dark = t > 0.88f || (t > 0.12f && phase > 0.55f);
        image.fillRect(x, 64, x + 1, 128, dark ? ring : fur);
    }
    s.stripeV = image.uv(0.0f, 96.0f).y;
    return image;
}

glm::mat4 swingAbout(const glm::vec3& pivot, float degrees, const glm::vec3& axis) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), pivot);
    m = glm::rotate(m, degrees * kDegrees, axis);
    return glm::translate(m, -pivot);
}

// Catmull-Rom through the control points, so the tail bends smoothly.
std::vector<glm::vec3> smoothPath(const std::vector<glm::vec3>& control, int stepsPerSpan) {
    std::vector<glm::vec3> path;
    size_t n = control.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        glm::vec3 p0 = control[i == 0 ? 0 : i - 1], p1 = control[i], p2 = control[i + 1];
        glm::vec3 p3 = control[std::min(i + 2, n - 1)];
        for (int k = 0; k < stepsPerSpan; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(stepsPerSpan);
            float t2 = t * t, t3 = t2 * t;
            path.push_back(0.5f * ((2.0f * p1) + (-p0 + p2) * t +
                                   (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3));
        }
    }
    path.push_back(control.back());
    return path;
}

// Segment and ring counts of the full raccoon, scaled for a lighter one: every part is kept, so
// the outline and the colours stay, each with fewer facets.
struct Detail {
    float share = 1.0f;  ///< of the full model's segments and rings

    int segments(int full) const { return std::max(4, scaled(full)); }
    int rings(int full) const { return std::max(3, scaled(full)); }
    int scaled(int full) const {
        return static_cast<int>(std::lround(static_cast<float>(full) * share));
    }
};

void buildPose(MeshGroup& g, const Swatches& s, const Pose& pose, const Detail& d) {
    const glm::mat4 identity(1.0f);
    const auto ellipsoid = [&g, &d](const glm::mat4& transform, const glm::vec3& centre,
                                    const glm::vec3& radii, int segments, int rings,
                                    const UvMap& uv) {
        addEllipsoid(g, transform, centre, radii, d.segments(segments), d.rings(rings), uv);
    };
    // Torso: a long body with a rounder rump.
    ellipsoid(identity, glm::vec3(-1.0f, 15.5f, 0.0f), glm::vec3(17.0f, 7.8f, 6.6f), 16, 10,
              flatUv(s.fur));
    ellipsoid(identity, glm::vec3(-10.0f, 15.2f, 0.0f), glm::vec3(8.5f, 8.4f, 7.2f), 14, 9,
              flatUv(s.fur));

    // Head, light muzzle, nose, the black mask with eyes, light brows, ears.
    ellipsoid(identity, glm::vec3(19.0f, 19.5f, 0.0f), glm::vec3(6.5f, 6.0f, 6.0f), 14, 10,
              flatUv(s.fur));
    ellipsoid(identity, glm::vec3(25.0f, 17.6f, 0.0f), glm::vec3(4.6f, 3.0f, 3.2f), 12, 8,
              flatUv(s.light));
    ellipsoid(identity, glm::vec3(29.3f, 18.2f, 0.0f), glm::vec3(1.3f, 1.2f, 1.3f), 8, 6,
              flatUv(s.nose));
    ellipsoid(identity, glm::vec3(22.3f, 20.4f, 0.0f), glm::vec3(3.4f, 2.3f, 5.8f), 14, 8,
              flatUv(s.dark));
    ellipsoid(identity, glm::vec3(22.2f, 23.0f, 0.0f), glm::vec3(2.8f, 1.1f, 4.2f), 10, 6,
              flatUv(s.light));
    for (float side : {-1.0f, 1.0f}) {
        ellipsoid(identity, glm::vec3(25.0f, 20.9f, side * 2.9f), glm::vec3(1.1f), 8, 6,
                  flatUv(s.eyeWhite));
        ellipsoid(identity, glm::vec3(25.9f, 21.0f, side * 3.1f), glm::vec3(0.6f), 6, 5,
                  flatUv(s.pupil));
        glm::mat4 earTilt = swingAbout(glm::vec3(16.5f, 24.0f, side * 3.8f), side * 14.0f,
                                       glm::vec3(1.0f, 0.0f, 0.0f));
        ellipsoid(earTilt, glm::vec3(16.5f, 25.5f, side * 3.8f), glm::vec3(1.4f, 3.0f, 2.3f), 8, 6,
                  flatUv(s.fur));
        ellipsoid(earTilt, glm::vec3(17.5f, 25.4f, side * 3.8f), glm::vec3(0.6f, 2.0f, 1.5f), 8, 6,
                  flatUv(s.earInside));
    }

    // Legs swing about the hip: diagonal pairs move together, as in a trot.
    struct Leg {
        float x, z, swing;
    };
    const Leg legs[] = {
        {10.0f, 4.2f, 1.0f}, {10.0f, -4.2f, -1.0f}, {-11.0f, 4.2f, -1.0f}, {-11.0f, -4.2f, 1.0f}};
    for (const Leg& leg : legs) {
        glm::vec3 hip(leg.x, 12.1f, leg.z);
        glm::mat4 swing = swingAbout(hip, leg.swing * pose.stride, glm::vec3(0.0f, 0.0f, 1.0f));
        addTube(g, swing, {hip, hip - glm::vec3(0.0f, 11.0f, 0.0f)}, {2.6f, 2.0f}, d.segments(8),
                flatUv(s.legs), true);
        ellipsoid(swing, hip + glm::vec3(0.8f, -11.0f, 0.0f), glm::vec3(2.4f, 1.1f, 2.0f), 10, 6,
                  flatUv(s.dark));
    }

    // Bushy ringed tail, thick in the middle, sweeping back and a little up.
    glm::vec3 root(-16.0f, 17.5f, 0.0f);
    std::vector<glm::vec3> path =
        smoothPath({root, glm::vec3(-19.5f, 19.5f, 0.0f), glm::vec3(-23.0f, 20.8f, 0.0f),
                    glm::vec3(-26.5f, 21.0f, 0.0f), glm::vec3(-29.0f, 20.0f, 0.0f)},
                   std::max(1, d.scaled(3)));
    std::vector<float> radii;
    for (size_t i = 0; i < path.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(path.size() - 1);
        radii.push_back(1.0f + 10.0f * t * (1.0f - t) * (1.3f - t));
    }
    glm::mat4 tail = swingAbout(root, pose.tailSwing, glm::vec3(0.0f, 1.0f, 0.0f)) *
                     swingAbout(root, pose.tailLift, glm::vec3(0.0f, 0.0f, 1.0f));
    float stripeV = s.stripeV;
    addTube(
        g, tail, path, radii, d.segments(10),
        [stripeV](float, float v) { return glm::vec2(0.02f + 0.96f * v, stripeV); }, true);
}

std::vector<MeshObject> buildPoses(const Swatches& swatches, const Detail& detail) {
    std::vector<MeshObject> poses = {{"racoonPoseA", {}}, {"racoonPoseB", {}}};
    buildPose(poses[0].group("raccoonFur"), swatches, Pose{22.0f, 10.0f, 4.0f}, detail);
    buildPose(poses[1].group("raccoonFur"), swatches, Pose{-22.0f, -10.0f, -2.0f}, detail);
    return poses;
}

}  // namespace

RaccoonTriangles generateRaccoon(const std::string& folder) {
    Swatches swatches;
    Image texture = paintTexture(swatches);
    const std::vector<MeshObject> full = buildPoses(swatches, Detail{1.0f});
    // Half the segments and rings: about a quarter of the triangles.
    const std::vector<MeshObject> distant = buildPoses(swatches, Detail{0.5f});

    texture.writePng(folder + "/raccoon.png");
    writeMtl(folder + "/racoon_moved.mtl", {{"raccoonFur", "raccoon.png"}});
    writeObj(folder + "/racoon_moved.obj", "racoon_moved.mtl", full);
    writeObj(folder + "/raccoonDistant.obj", "racoon_moved.mtl", distant);
    return {full[0].triangleCount(), distant[0].triangleCount()};
}
