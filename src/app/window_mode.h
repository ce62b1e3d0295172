#pragma once

#include "app/window_size.h"

struct GLFWwindow;

/// Puts `window` full screen on the primary monitor, in the monitor's current mode, or into a
/// window of `size` pixels (fitted to the monitor when larger): where the window stood before it
/// went full screen when it comes back at that size, else centred on the monitor. The framebuffer
/// size callback then follows the new size as on any resize.
void setWindowMode(GLFWwindow* window, bool fullscreen, WindowSize size);
