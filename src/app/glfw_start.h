#pragma once

/// How long the game waits for its display at start-up.
struct GlfwStartSettings {
    /// How long a display that refuses the connection is tried again, seconds.
    double displayWait = 5.0;
    /// Pause between two tries, seconds.
    double retryInterval = 0.05;
};

/// Initialises GLFW; false when it could not. An X server that has just started refuses
/// connections while it resets, which it does each time its last client leaves (a script that
/// polled for windows, say): a display that refuses is tried again for up to `displayWait`
/// seconds. Without any display named in the environment GLFW is tried once. The reasons of the
/// last try stay held for the line that reports the failure (see `GlfwErrors`).
bool startGlfw(const GlfwStartSettings& settings = GlfwStartSettings{});

/// Keeps the XInput library GLFW loaded until the process ends (Windows; nothing elsewhere).
/// Under Wine, unloading it stops the thread that watches its gamepads, and that thread can still
/// be returning into the library as it goes: the process crashes at glfwTerminate. Called after
/// each successful glfwInit.
void keepJoystickLibraryLoaded();
