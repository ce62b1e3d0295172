/*
 * Checks placeCanMarker and canMarkerLook against one fixed camera and window. A table of world
 * points drives a parameterised test. Each point is tagged with the window edge its marker should
 * land on and the signs its arrow should point. The test runs placeCanMarker with default
 * CanMarkerSettings and checks the result against the window's margins and the HP-line clearance.
 * Another test moves a can straight ahead farther away and checks the bar never widens and stays
 * within its limits. A last table samples canMarkerLook over one pulse period to check that size
 * and brightness vary only while the can is being eaten.
 */
#include "app/can_marker.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The eye at the origin looking down -z, a 90-degree field of view on an 800 x 600 window.
const glm::vec2 kWindow{800.0f, 600.0f};
const glm::vec3 kEye{0.0f};
// The aspect ratio is 800 / 600, so with a 90-degree vertical view the visible half-height at
// depth 10 is 10 and the half-width about 13.3. That puts x = 30 or y = 30 at z = -10 well past an
// edge.
const glm::mat4 kViewProjection =
    glm::perspective(glm::radians(90.0f), kWindow.x / kWindow.y, 0.1f, 100.0f) *
    glm::lookAt(kEye, glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f));

// Corner does not name a side: the check accepts any of the four edges for it.
enum class Edge { None, Left, Right, Top, Bottom, Corner };

struct PlacementCase {
    const char* name;
    glm::vec3 point;
    Edge edge;           // where the marker goes (None: above the can, in view)
    // A y sign of -1 goes with Top and +1 with Bottom, matching positions where y = edgeMargin is
    // the top edge.
    glm::vec2 pointing;  // the arrow's direction's signs (0: either)
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

// Points with z = +10 lie behind the eye. They are expected on the edge of the side they lie on,
// and the point straight behind goes to the bottom edge.
const PlacementCase kPlacements[] = {
    {"InViewAhead", {0.0f, 0.0f, -10.0f}, Edge::None, {0, 0}},
    {"OffTheRightEdge", {30.0f, 0.0f, -10.0f}, Edge::Right, {1, 0}},
    {"OffTheLeftEdge", {-30.0f, 0.0f, -10.0f}, Edge::Left, {-1, 0}},
    {"AboveTheTopEdge", {0.0f, 30.0f, -10.0f}, Edge::Top, {0, -1}},
    {"BelowTheBottomEdge", {0.0f, -30.0f, -10.0f}, Edge::Bottom, {0, 1}},
    {"BehindAndToTheRight", {5.0f, 0.0f, 10.0f}, Edge::Right, {1, 0}},
    {"BehindAndToTheLeft", {-5.0f, 0.0f, 10.0f}, Edge::Left, {-1, 0}},
    {"StraightBehind", {0.0f, 0.0f, 10.0f}, Edge::Bottom, {0, 1}},
    {"OffTheTopRightCorner", {40.0f, 30.0f, -10.0f}, Edge::Corner, {1, -1}},
    {"BehindTowardTheBottomLeftCorner", {-40.0f, -30.0f, 10.0f}, Edge::Corner, {-1, 1}},
};

class CanMarkerPlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(CanMarkerPlacementTest, GoesAboveTheCanOrToTheEdgeTowardIt) {
    const PlacementCase c = GetParam();
    const CanMarkerSettings settings;
    const CanMarkerPlacement p = placeCanMarker(c.point, kEye, kViewProjection, kWindow, settings);
    EXPECT_EQ(p.inView, c.edge == Edge::None);
    // Wherever it goes, it stays inside the window, clear of its margins and of the HP line.
    EXPECT_GE(p.position.x, settings.edgeMargin - 0.01f);
    EXPECT_LE(p.position.x, kWindow.x - settings.edgeMargin + 0.01f);
    EXPECT_GE(p.position.y, settings.edgeMargin - 0.01f);
    EXPECT_LE(p.position.y, kWindow.y - settings.bottomClearance + 0.01f);
    if (c.edge == Edge::None) {
        // Straight ahead: the middle of the window, sized between its limits.
        EXPECT_NEAR(p.position.x, 400.0f, 0.5f);
        EXPECT_NEAR(p.position.y, 300.0f, 0.5f);
        EXPECT_GE(p.width, settings.smallestWidth);
        EXPECT_LE(p.width, settings.largestWidth);
        return;
    }
    EXPECT_NEAR(glm::length(p.direction), 1.0f, 1e-4f);
    for (int axis = 0; axis < 2; ++axis) {
        // A zero sign means the case accepts either direction on that axis.
        if (c.pointing[axis] != 0.0f) {
            EXPECT_GT(p.direction[axis] * c.pointing[axis], 0.0f) << "axis " << axis;
        }
    }
    // Each flag says the marker lies within half a pixel of that edge's inner line.
    const bool onLeft = std::abs(p.position.x - settings.edgeMargin) < 0.5f;
    const bool onRight = std::abs(p.position.x - (kWindow.x - settings.edgeMargin)) < 0.5f;
    const bool onTop = std::abs(p.position.y - settings.edgeMargin) < 0.5f;
    const bool onBottom = std::abs(p.position.y - (kWindow.y - settings.bottomClearance)) < 0.5f;
    switch (c.edge) {
        case Edge::Left:
            EXPECT_TRUE(onLeft);
            break;
        case Edge::Right:
            EXPECT_TRUE(onRight);
            break;
        case Edge::Top:
            EXPECT_TRUE(onTop);
            break;
        case Edge::Bottom:
            EXPECT_TRUE(onBottom);
            break;
        // Only Corner reaches this branch, since None returned above.
        default:
            EXPECT_TRUE((onLeft || onRight) || (onTop || onBottom));
            break;
    }
}

// The name generator turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(Cans, CanMarkerPlacementTest, testing::ValuesIn(kPlacements),
                         [](const testing::TestParamInfo<PlacementCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CanMarkerPlacement, ABarAboveANearCanIsLargerThanAboveAFarOneWithinItsLimits) {
    const CanMarkerSettings settings;
    // Starting this high lets the first width pass the non-increasing check.
    float last = 1e9f;
    // Every distance stays inside the far plane at 100, so each can is in view.
    for (const float distance : {1.0f, 5.0f, 10.0f, 20.0f, 60.0f, 95.0f}) {
        const CanMarkerPlacement p =
            placeCanMarker({0.0f, 0.0f, -distance}, kEye, kViewProjection, kWindow, settings);
        ASSERT_TRUE(p.inView) << distance;
        EXPECT_LE(p.width, last) << distance;
        EXPECT_GE(p.width, settings.smallestWidth) << distance;
        EXPECT_LE(p.width, settings.largestWidth) << distance;
        last = p.width;
    }
}

struct LookCase {
    const char* name;
    int hp;
    int eaters;
    bool pulsing;
    bool empty;
};

void PrintTo(const LookCase& c, std::ostream* os) {
    *os << c.name;
}

// The emptied case has eaters but zero HP, and it is expected not to pulse.
const LookCase kLooks[] = {
    {"EatenThisUpdatePulses", 700, 2, true, false},
    {"NotEatenStaysSteady", 700, 0, false, false},
    {"EmptiedShowsEmptyAndStill", 0, 3, false, true},
};

class CanMarkerLookTest : public testing::TestWithParam<LookCase> {};

TEST_P(CanMarkerLookTest, PulsesInSizeAndBrightnessOnlyWhileEaten) {
    const LookCase c = GetParam();
    const CanMarkerSettings settings;
    float smallest = 1e9f, largest = 0.0f, dimmest = 1e9f, brightest = 0.0f;
    // A whole pulse, sampled finely.
    for (int i = 0; i <= 40; ++i) {
        // Time runs from 10 to 10 + pulsePeriod in 41 samples, covering both ends of one pulse.
        const float time = 10.0f + settings.pulsePeriod * static_cast<float>(i) / 40.0f;
        // The maximum HP is 1000, so fill is hp / 1000: 700 gives 0.7 and 0 gives 0.
        const CanMarkerLook look = canMarkerLook(c.hp, 1000, c.eaters, time, settings);
        EXPECT_EQ(look.pulsing, c.pulsing);
        EXPECT_EQ(look.empty, c.empty);
        EXPECT_FLOAT_EQ(look.fill, static_cast<float>(c.hp) / 1000.0f);
        smallest = std::min(smallest, look.size);
        largest = std::max(largest, look.size);
        dimmest = std::min(dimmest, look.brightness);
        brightest = std::max(brightest, look.brightness);
    }
    if (c.pulsing) {
        // Shape and brightness both change, so the pulse shows without telling hues apart.
        EXPECT_NEAR(largest - smallest, settings.pulseGrowth, 0.01f);
        EXPECT_GT(brightest - dimmest, 0.5f);
    } else {
        // Exact equality: every sample of a still marker must be identical.
        EXPECT_EQ(smallest, largest);
        EXPECT_EQ(dimmest, brightest);
    }
}

INSTANTIATE_TEST_SUITE_P(Cans, CanMarkerLookTest, testing::ValuesIn(kLooks),
                         [](const testing::TestParamInfo<LookCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
