/*
 * Routes every GLFW error through one callback that formats it as a line with its hex code. The
 * line is then held in a list or reported at once, by a flag that install sets and reportHeld
 * clears.
 */
#include "app/glfw_errors.h"

#include "common/console.h"

#include <GLFW/glfw3.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool holding = false;
std::vector<std::string> held;

void onGlfwError(int code, const char* description) {
    char number[16];
    // %05X pads to at least five hex digits, so 0xA prints as 0x0000A.
    std::snprintf(number, sizeof number, "0x%05X", static_cast<unsigned int>(code));
    const std::string line =
        "ERROR::GLFW: " + std::string(description != nullptr ? description : "") + " (" + number +
        ")";
    if (holding)
        held.push_back(line);
    else
        reportLine(line);
}

}  // namespace

void GlfwErrors::install() {
    holding = true;
    glfwSetErrorCallback(onGlfwError);
}

void GlfwErrors::reportHeld() {
    holding = false;
    for (const std::string& line : held) reportLine(line);
    held.clear();
}

void GlfwErrors::dropHeld() {
    held.clear();
}
