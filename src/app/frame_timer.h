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

/// Starts the frame clock now, once everything is loaded: the first frame's time is its own, not
/// the start-up's, so a slow start does not hand the raccoons a head start, and the first rate
/// shown is the game's own.
void startFrameClock();

/// Sets `deltaTime` to the time since the previous call (or since `startFrameClock`).
void updateDeltaTime();
