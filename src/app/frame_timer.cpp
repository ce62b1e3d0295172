/*
 * Keeps process-wide frame timing on GLFW's clock. startFrameClock resets the marks, and
 * updateDeltaTime turns the gap between calls into deltaTime. showFps counts frames and rewrites
 * the window title once at least a second has passed.
 */
#include "app/frame_timer.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <sstream>

float deltaTime = 0.0f;
float lastFrame = 0.0f;
float lastFpsTime = 0.0f;
int frameCount = 0;

std::string fpsTitle(float fps) {
    std::ostringstream title;
    title << "Kelvarn" << " [" << fps << " FPS]";
    return title.str();
}

void showFps(GLFWwindow* window) {
    const float now = static_cast<float>(glfwGetTime());
    frameCount += 1;
    const float elapsed = now - lastFpsTime;
    if (elapsed >= 1.0f) {
        // Dividing by the real elapsed time corrects for overshooting the second: 61 frames over
        // 1.02 s shows about 59.8.
        const float fps = static_cast<float>(frameCount) / elapsed;
        glfwSetWindowTitle(window, fpsTitle(fps).c_str());
        frameCount = 0;
        lastFpsTime = now;
    }
}

void startFrameClock() {
    const float now = static_cast<float>(glfwGetTime());
    lastFrame = now;
    lastFpsTime = now;
    frameCount = 0;
}

void updateDeltaTime() {
    const float now = static_cast<float>(glfwGetTime());
    deltaTime = now - lastFrame;
    lastFrame = now;
}
