/*
 * Checks Frustum::intersects on the game's default view. Each SphereCase pairs a bounding sphere
 * with whether it must be drawn, and the parameterised test builds a fresh frustum for every case.
 * The cases sit across the right, top, near and far planes, so only spheres wholly outside one of
 * them are skipped.
 */
#include "render/frustum.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

// The game's default camera: 45 degrees, 4:3, near 0.1, far 60, at the origin looking down -z.
Frustum defaultView() {
    const glm::mat4 projection = glm::perspective(glm::radians(45.0f), 4.0f / 3.0f, 0.1f, 60.0f);
    const glm::mat4 view =
        glm::lookAt(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    // lookAt from the origin down -z with y up is the identity, so world and eye coordinates
    // coincide here.
    return Frustum(projection * view);
}

struct SphereCase {
    const char* name;
    BoundingSphere sphere;
    bool visible;
};

void PrintTo(const SphereCase& c, std::ostream* os) {
    *os << c.name << (c.visible ? " (drawn)" : " (skipped)");
}

class FrustumTest : public testing::TestWithParam<SphereCase> {};

TEST_P(FrustumTest, SkipsOnlySpheresWhollyOutside) {
    // The right plane leans about 29 degrees from -z, so a centre at x 6.2 lies about (6.2 - 5.52)
    // * 0.875 ≈ 0.6 from it, under radius 1, and is drawn; at 8 it lies about 2.2 away and is
    // skipped.
    EXPECT_EQ(defaultView().intersects(GetParam().sphere), GetParam().visible);
}

// The right edge at depth 10 lies at x = 10 * tan(22.5 deg) * 4/3 = 5.52.
INSTANTIATE_TEST_SUITE_P(
    Spheres, FrustumTest,
    testing::Values(SphereCase{"Ahead", {{0.0f, 0.0f, -10.0f}, 1.0f}, true},
                    SphereCase{
                        "CentreOutsideRightEdgeButReachingIn", {{6.2f, 0.0f, -10.0f}, 1.0f}, true},
                    SphereCase{"WhollyRightOfTheEdge", {{8.0f, 0.0f, -10.0f}, 1.0f}, false},
                    SphereCase{"RightBehindTheEye", {{0.0f, 0.0f, 3.0f}, 1.0f}, false},
                    SphereCase{"AroundTheEye", {{0.0f, 0.0f, 0.5f}, 1.0f}, true},
                    SphereCase{"ReachingOverTheFarPlane", {{0.0f, 0.0f, -60.5f}, 1.0f}, true},
                    SphereCase{"BeyondTheFarPlane", {{0.0f, 0.0f, -62.0f}, 1.0f}, false},
                    SphereCase{"AboveTheTopEdge", {{0.0f, 8.0f, -10.0f}, 1.0f}, false}),
    [](const testing::TestParamInfo<SphereCase>& info) { return info.param.name; });

}  // namespace
