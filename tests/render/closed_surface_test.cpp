#include "render/mesh.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace {

using Triangles = std::vector<std::array<glm::vec3, 3>>;

// A tetrahedron wound counter-clockwise seen from outside.
Triangles tetrahedron() {
    const glm::vec3 a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0}, d{0, 0, 1};
    return {{a, c, b}, {a, b, d}, {a, d, c}, {b, c, d}};
}

// Every corner its own vertex, as the importer delivers an OBJ.
bool closed(const Triangles& triangles) {
    std::vector<glm::vec3> positions;
    std::vector<unsigned int> indices;
    for (const auto& triangle : triangles) {
        for (const glm::vec3& corner : triangle) {
            indices.push_back(static_cast<unsigned int>(positions.size()));
            positions.push_back(corner);
        }
    }
    return isClosedSurface(positions, indices);
}

TEST(ClosedSurfaceTest, ASolidIsClosedWhateverHowItsCornersAreSplit) {
    EXPECT_TRUE(closed(tetrahedron()));
    // Two separate solids in one mesh, the second one shifted.
    Triangles two = tetrahedron();
    for (auto triangle : tetrahedron()) {
        for (glm::vec3& corner : triangle) corner.x += 5.0f;
        two.push_back(triangle);
    }
    EXPECT_TRUE(closed(two));
    // Signed zero is the same point.
    Triangles signedZero = tetrahedron();
    signedZero[0][0] = glm::vec3(-0.0f, 0.0f, -0.0f);
    EXPECT_TRUE(closed(signedZero));
}

TEST(ClosedSurfaceTest, OpenOrInconsistentSurfacesAreNotCulled) {
    Triangles missingFace = tetrahedron();
    missingFace.pop_back();
    EXPECT_FALSE(closed(missingFace));

    // Closed, but one face turned inside out: culling would hide it from the front.
    Triangles flipped = tetrahedron();
    std::swap(flipped[1][1], flipped[1][2]);
    EXPECT_FALSE(closed(flipped));

    const glm::vec3 a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0}, d{0, 1, 0};
    EXPECT_FALSE(closed({{a, b, c}, {a, c, d}}));  // a lone quad, seen from both sides
    EXPECT_FALSE(closed({}));
    EXPECT_FALSE(isClosedSurface({a, b, c}, {0, 1, 7}));  // index past the vertices
}

}  // namespace
