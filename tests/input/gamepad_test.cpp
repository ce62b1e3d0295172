/*
 * Tests gamepad input in four areas. The circular dead zone rescales stick deflection.
 * Gamepad::addTo turns a GLFW gamepad state into walking amounts, look movement, and held or
 * pressed actions on an ActionFrame. InputSystem::poll handles a pad that disappears. A held
 * button counts as one press across repeated addTo calls on the same Gamepad until it is released.
 * hasMapping decides whether a mapping file's text holds a usable mapping line.
 */
#include "input/gamepad.h"

#include "input/input_system.h"

#include <gtest/gtest.h>

namespace {

// Zeroes every axis and button except the triggers, so only what a test sets is active.
GLFWgamepadstate restingPad() {
    GLFWgamepadstate state{};
    // Triggers rest at -1.
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f;
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = -1.0f;
    return state;
}

TEST(Gamepad, TheDeadZoneIsACircleAndKeepsDirections) {
    const struct {
        const char* name;
        glm::vec2 stick;
        glm::vec2 expected;
    } cases[] = {
        {"at rest", {0.0f, 0.0f}, {0.0f, 0.0f}},
        {"inside", {0.1f, -0.1f}, {0.0f, 0.0f}},
        {"on the edge", {0.15f, 0.0f}, {0.0f, 0.0f}},
        {"half way out", {0.575f, 0.0f}, {0.5f, 0.0f}},
        {"full tilt", {0.0f, -1.0f}, {0.0f, -1.0f}},
        {"past the rim", {0.0f, 1.2f}, {0.0f, 1.0f}},
        {"diagonal", {0.7071068f, 0.7071068f}, {0.7071068f, 0.7071068f}},
        // Each axis alone is inside the zone; together they are out of it.
        {"small diagonal", {0.12f, 0.12f}, {0.0164f, 0.0164f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec2 out = applyDeadZone(c.stick, 0.15f);
        EXPECT_NEAR(out.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(out.y, c.expected.y, 1e-3f);
    }
}

TEST(Gamepad, SticksWalkAndTurnByTheSettings) {
    GamepadSettings settings;
    // Look speed 120 at full tilt over the half-second frame below gives 60.
    settings.lookSpeed = 120.0f;
    Gamepad pad(settings);
    GLFWgamepadstate state = restingPad();
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y] = -1.0f;  // pushed away: forward
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_X] = -0.575f;
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_X] = 1.0f;
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y] = -1.0f;  // pushed up: look up
    for (bool invertY : {false, true}) {
        SCOPED_TRACE(invertY ? "inverted" : "upright");
        ActionFrame frame;
        pad.addTo(frame, state, 0.5f, invertY);
        // Left Y is negated into forward, so the stick's (-0.575, -1) walks as (-0.575, 1). Its
        // length of 1.15 is past the rim, so the result keeps that direction at length 1.
        const glm::vec2 walk = applyDeadZone({-0.575f, 1.0f}, settings.deadZone);
        EXPECT_NEAR(frame.amountOf(PlayerAction::Forward), walk.y, 1e-5f);
        // A stick pushed left shows as a positive Left amount, with nothing on Right or Back.
        EXPECT_NEAR(frame.amountOf(PlayerAction::Left), -walk.x, 1e-5f);
        EXPECT_EQ(frame.amountOf(PlayerAction::Back), 0.0f);
        EXPECT_EQ(frame.amountOf(PlayerAction::Right), 0.0f);
        // Full tilt on both axes is past the rim: the diagonal of unit length, for half a second.
        EXPECT_NEAR(frame.look.x, 60.0f * 0.7071068f, 1e-3f);
        // Inverting only flips the vertical look sign.
        EXPECT_NEAR(frame.look.y, (invertY ? -60.0f : 60.0f) * 0.7071068f, 1e-3f);
    }
}

TEST(Gamepad, TheTriggerFiresPastItsThreshold) {
    const struct {
        float axis;
        bool fires;
    } cases[] = {{-1.0f, false}, {0.0f, false}, {0.05f, true}, {1.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axis);
        Gamepad pad;
        GLFWgamepadstate state = restingPad();
        state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = c.axis;
        ActionFrame frame;
        pad.addTo(frame, state, 0.016f, false);
        EXPECT_EQ(frame.held(PlayerAction::Fire), c.fires);
    }
}

// Start maps to Pause and D-pad down to MenuDown; five frames held give one press each, while
// Pause reads as held every frame.
TEST(Gamepad, AHeldButtonIsOnePress) {
    Gamepad pad;
    GLFWgamepadstate state = restingPad();
    state.buttons[GLFW_GAMEPAD_BUTTON_START] = GLFW_PRESS;
    state.buttons[GLFW_GAMEPAD_BUTTON_DPAD_DOWN] = GLFW_PRESS;
    int pauses = 0;
    int downs = 0;
    for (int i = 0; i < 5; ++i) {
        ActionFrame frame;
        pad.addTo(frame, state, 0.016f, false);
        pauses += frame.pressesOf(PlayerAction::Pause);
        downs += frame.pressesOf(PlayerAction::MenuDown);
        EXPECT_TRUE(frame.held(PlayerAction::Pause));
    }
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(downs, 1);
    // Releasing Start and pressing it again counts as a new Pause press; D-pad down, held
    // throughout, adds none.
    state.buttons[GLFW_GAMEPAD_BUTTON_START] = GLFW_RELEASE;
    ActionFrame released;
    pad.addTo(released, state, 0.016f, false);
    state.buttons[GLFW_GAMEPAD_BUTTON_START] = GLFW_PRESS;
    ActionFrame again;
    pad.addTo(again, state, 0.016f, false);
    EXPECT_EQ(again.pressesOf(PlayerAction::Pause), 1);
    EXPECT_EQ(again.pressesOf(PlayerAction::MenuDown), 0);
}

TEST(Gamepad, APadRemovedWhileWalkingStopsTheWalk) {
    InputSystem input;
    GLFWgamepadstate state = restingPad();
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y] = -1.0f;
    state.buttons[GLFW_GAMEPAD_BUTTON_BACK] = GLFW_PRESS;
    // A state pointer means a connected pad; Back maps to PlayAgain.
    ActionFrame walking = input.poll(0.016f, &state);
    EXPECT_EQ(walking.amountOf(PlayerAction::Forward), 1.0f);
    EXPECT_EQ(walking.pressesOf(PlayerAction::PlayAgain), 1);

    // A null state means no pad: the walk drops to zero and nothing stays held.
    const ActionFrame removed = input.poll(0.016f, nullptr);
    EXPECT_EQ(removed.move(), glm::vec2(0.0f));
    EXPECT_FALSE(removed.held(PlayerAction::PlayAgain));

    // Connected again with the button still down: a new press.
    const ActionFrame back = input.poll(0.016f, &state);
    // With the pad gone, its remembered buttons were dropped, so Back still down counts as a fresh
    // press.
    EXPECT_EQ(back.pressesOf(PlayerAction::PlayAgain), 1);
}

// Empty text, comment-only text and a line with a short identifier are refused. A line with a
// full-length identifier, a name and mapping entries is accepted.
TEST(Gamepad, MappingFilesWithoutAMappingAreRefused) {
    EXPECT_FALSE(hasMapping(""));
    EXPECT_FALSE(hasMapping("# just a comment\nnot a mapping\n"));
    EXPECT_FALSE(hasMapping("0300,too short,a:b0\n"));
    EXPECT_TRUE(hasMapping("# pads\n030000005e0400008e02000014010000,Some Pad,a:b0,b:b1,\n"));
}

}  // namespace
