#pragma once

struct Settings;

/// Sets GLFW's hints for the game's window as `settings` ask: an OpenGL 4.3 core context, the
/// window's samples per pixel, and the refresh rate for full screen (0: the monitor's own).
/// Tests and benchmarks open their windows through it too, so they pay what the game pays.
void setGameWindowHints(const Settings& settings);
