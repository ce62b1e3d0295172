#include "input/input_system.h"

#include "input/key_press.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>

namespace {

void tap(GLFWwindow* window, int key) {
    keyPressCallback(window, key, 0, GLFW_PRESS, 0);
    keyPressCallback(window, key, 0, GLFW_RELEASE, 0);
}

TEST(InputSystem, TapsReachTheActionsTheirKeysAreBoundTo) {
    GlContext gl;
    GLFWwindow* window = gl.window();
    recordKeyPresses(window);
    Controls controls;
    controls.bind(PlayerAction::Forward, *bindingFromName("Up"));
    controls.bind(PlayerAction::Pause, *bindingFromName("Shift"));
    InputSystem input(window, controls);

    tap(window, GLFW_KEY_UP);
    tap(window, GLFW_KEY_W);
    tap(window, GLFW_KEY_RIGHT_SHIFT);
    tap(window, GLFW_KEY_P);
    mouseButtonPressCallback(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    const ActionFrame frame = input.poll(0.016f, nullptr);
    EXPECT_EQ(frame.pressesOf(PlayerAction::Forward), 1);
    // An arrow bound to walking still moves through the menu.
    EXPECT_EQ(frame.pressesOf(PlayerAction::MenuUp), 1);
    EXPECT_EQ(frame.pressesOf(PlayerAction::Pause), 1) << "either Shift is Shift";
    EXPECT_EQ(frame.pressesOf(PlayerAction::Fire), 1);
    // W and P are no longer anyone's.
    for (const PlayerAction action : kBindableActions) {
        if (action != PlayerAction::Forward && action != PlayerAction::Pause &&
            action != PlayerAction::Fire) {
            EXPECT_EQ(frame.pressesOf(action), 0) << actionKey(action);
        }
    }
    // Each press is taken once.
    EXPECT_EQ(input.poll(0.016f, nullptr).presses, ActionFrame{}.presses);

    // Binding a key: the last key or button down, then nothing until the next.
    tap(window, GLFW_KEY_Q);
    mouseButtonPressCallback(window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    EXPECT_EQ(bindingName(input.takeLastPress()), "mouse_right");
    EXPECT_FALSE(input.takeLastPress().bound());
    glfwSetKeyCallback(window, nullptr);
    glfwSetMouseButtonCallback(window, nullptr);
}

}  // namespace
