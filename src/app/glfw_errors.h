#pragma once

/// GLFW's own reasons for its failures, each reported as one line,
/// "ERROR::GLFW: <GLFW's description>".
///
/// Until the window is open the reasons are held back, so that they follow the line saying what
/// failed ("ERROR: Failed to create GLFW window") rather than come before it; from then on each
/// is reported as it happens.
class GlfwErrors {
public:
    /// Sets GLFW's error callback; reasons are held from now on. Call before `glfwInit`.
    static void install();
    /// Reports every reason held back, in order, then reports each new one at once.
    static void reportHeld();
    /// Forgets the reasons held back: a try that is repeated reports only its last reasons.
    static void dropHeld();
};
