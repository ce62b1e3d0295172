#pragma once

#include <string>
#include <vector>

struct GLFWwindow;

/// The window's icon: the shipped PNGs of "../assets/icons/" at each size the desktop may pick.
class WindowIcon {
public:
    /// The icon files, largest first.
    static const std::vector<std::string>& files();

    /// Reads each icon file and sets those that load as the window's icon (`glfwSetWindowIcon`).
    /// A missing or damaged file is reported, naming it ("ERROR: Icon failed to load at path:
    /// <path>"), and left out; with none left the window keeps the desktop's default icon.
    /// Returns how many images were set.
    static int apply(GLFWwindow* window, const std::vector<std::string>& paths = files());
};
