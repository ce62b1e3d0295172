#pragma once

#include "app/window_size.h"

struct GLFWwindow;

/// Puts `window` full screen on the primary monitor, in the monitor's current mode, or into a
/// window of `size` pixels centred on that monitor (fitted to it when larger). The framebuffer
/// size callback then follows the new size as on any resize.
void setWindowMode(GLFWwindow* window, bool fullscreen, WindowSize size);
