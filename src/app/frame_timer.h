#pragma once

#include <string>

struct GLFWwindow;

// Process-wide frame timing, in seconds of GLFW's clock.
extern float deltaTime;    ///< duration of the previous frame; read by the game update
extern float lastFrame;    ///< clock at the start of the previous frame
extern float lastFpsTime;  ///< clock at the last title update
extern int frameCount;     ///< frames since the last title update

/// "Kelvarn [<fps> FPS]", the rate written as a float stream writes it (six significant digits).
std::string fpsTitle(float fps);

/// Counts the frame and, once a second has passed, shows the measured rate in the title.
void showFps(GLFWwindow* window);

/// Sets `deltaTime` to the time since the previous call.
void updateDeltaTime();
