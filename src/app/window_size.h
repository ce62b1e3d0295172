#pragma once

#include <vector>

/// A window or screen size, in pixels.
struct WindowSize {
    unsigned int width = 0;
    unsigned int height = 0;

    bool operator==(const WindowSize& other) const {
        return width == other.width && height == other.height;
    }
};

/// `wanted` if it fits on `screen`, otherwise the largest size of about the same aspect ratio
/// that does (each side at least 1 pixel).
WindowSize fitWindowToScreen(WindowSize wanted, WindowSize screen);

/// The size a window opens at, and whether it is not the one asked for.
struct WindowSizeChoice {
    WindowSize size;
    bool changed = false;
};

/// `wanted` if it fits on `screen`; otherwise the fitted size for a window, or the screen's own
/// size when `fullscreen`, since a full-screen window takes a whole mode of the monitor.
WindowSizeChoice windowSizeFor(WindowSize wanted, WindowSize screen, bool fullscreen);

/// The common window sizes that fit on `screen`, smallest first, with `current` among them.
std::vector<WindowSize> offeredWindowSizes(WindowSize screen, WindowSize current);
