#include "app/application.h"

#include "app/camera.h"
#include "app/command_line.h"
#include "app/content_folder.h"
#include "app/frame_composition.h"
#include "app/frame_limiter.h"
#include "app/frame_timer.h"
#include "app/glfw_errors.h"
#include "app/glfw_start.h"
#include "app/records.h"
#include "app/settings.h"
#include "app/window_hints.h"
#include "app/window_icon.h"
#include "app/window_size.h"
#include "common/console.h"
#include "input/key_press.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <filesystem>
#include <iostream>
#include <string>

namespace {

// The primary monitor's current mode, or nullptr when there is none to ask.
const GLFWvidmode* primaryMode() {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    return monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
}

// A window larger than the screen costs memory and frame time for pixels nobody sees: it is
// fitted to the primary monitor's current mode, or takes that mode full screen. The settings
// then hold the size used, which the camera and the off-screen buffers follow.
void fitToMonitor(Settings& s) {
    const GLFWvidmode* mode = primaryMode();
    if (mode == nullptr || mode->width <= 0 || mode->height <= 0) {
        return;
    }
    const WindowSize wanted{s.width, s.height};
    const WindowSize screen{static_cast<unsigned int>(mode->width),
                            static_cast<unsigned int>(mode->height)};
    const WindowSizeChoice choice = windowSizeFor(wanted, screen, s.fullscreen);
    if (!choice.changed) {
        return;
    }
    const WindowSize used = choice.size;
    reportLine("ERROR: Window size " + std::to_string(wanted.width) + " x " +
               std::to_string(wanted.height) + " in '" + s.windowSizeFile +
               "' is larger than the screen (" + std::to_string(screen.width) + " x " +
               std::to_string(screen.height) + "). Using " + std::to_string(used.width) + " x " +
               std::to_string(used.height) + " instead.");
    s.width = used.width;
    s.height = used.height;
}

// The described line first, then GLFW's own reasons.
[[noreturn]] void windowFailed() {
    reportLine(std::string("ERROR: ") + "Failed to create GLFW window");
    GlfwErrors::reportHeld();
    exitAfterFatalError();
}

GLFWwindow* openWindow() {
    setGameWindowHints(settings);
    GLFWmonitor* monitor = settings.fullscreen ? glfwGetPrimaryMonitor() : nullptr;
    GLFWwindow* window =
        glfwCreateWindow(static_cast<int>(settings.width), static_cast<int>(settings.height),
                         "Kelvarn", monitor, nullptr);
    if (window == nullptr) {
        glfwTerminate();
        windowFailed();
    }
    GlfwErrors::reportHeld();
    WindowIcon::apply(window);
    glfwMakeContextCurrent(window);
    if (!gladLoadGL(glfwGetProcAddress)) {
        fatalError(std::string("ERROR: ") + "Failed to initialize GLAD");
    }
    glfwSetFramebufferSizeCallback(window, framebufferSizeCallback);
    // Before the options panel starts: it chains its own key callback onto the one it finds.
    recordKeyPresses(window);
    captureCursor(window, true);
    glEnable(GL_DEPTH_TEST);
    return window;
}

// The keys as the player bound them, for the help. Started away from the game's content, the
// help still shows the default keys, and no complaint about files it does not need.
Controls helpControls() {
    std::error_code error;
    if (!std::filesystem::is_regular_file(kSettingsPath, error)) {
        return Controls{};
    }
    return loadSettings(kSettingsPath, playerSettingsPath()).controls;
}

}  // namespace

int runKelvarn(const std::vector<std::string>& arguments) {
    const CommandLine command = parseCommandLine(arguments);
    switch (command.action) {
        case CommandLine::Action::Help:
            std::cout << usageText(playerSettingsPath(), recordsPath(), helpControls())
                      << std::flush;
            return 0;
        case CommandLine::Action::Version:
            std::cout << versionText() << std::endl;
            return 0;
        case CommandLine::Action::Refuse:
            reportLine(command.refusal);
            return 2;
        case CommandLine::Action::Play:
            break;
    }
    requireContentFolder();
    settings = loadGameSettings();
    GlfwErrors::install();
    if (!startGlfw()) {
        windowFailed();
    }
    fitToMonitor(settings);
    createCamera(settings);
    lastFpsTime = 0.0f;

    GLFWwindow* window = openWindow();
    FrameComposition frame;
    frame.startUp(window);
    frame.keepRecords(recordsPath());
    if (!command.skipStartCard) {
        frame.menu.showStartCard(*frame.session);
    }
    FrameLimiter limiter(settings.maxFps);
    bool vsync = settings.vsync;
    glfwSwapInterval(vsync ? 1 : 0);
    startFrameClock();

    while (!glfwWindowShouldClose(window)) {
        showFps(window);
        updateDeltaTime();
        frame.renderFrame(window);
        glfwSwapBuffers(window);
        // The options change these while playing; they hold from the next frame on.
        if (settings.vsync != vsync) {
            vsync = settings.vsync;
            glfwSwapInterval(vsync ? 1 : 0);
        }
        limiter.setMaxFps(settings.maxFps);
        // Waiting before the poll keeps the input fresh for the frame that follows.
        limiter.wait();
        glfwPollEvents();
    }

    frame.releaseGraphics();
    glfwTerminate();
    frame.releaseWorld();
    return 0;
}
