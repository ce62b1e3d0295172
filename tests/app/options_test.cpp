// The options while paused: what the panel's keys change, and how a chosen value reaches the
// sound, the camera, the picture and the window at once.

#include "app/camera.h"
#include "app/frame_composition.h"
#include "app/menu.h"
#include "app/options_panel.h"
#include "app/settings.h"
#include "app/window_size.h"
#include "game/difficulty.h"
#include "input/input_system.h"
#include "input/key_press.h"
#include "render/model.h"
#include "support/game_folder.h"
#include "support/gl_context.h"

#include <GLFW/glfw3.h>

#include <AL/al.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace {

// The down key walks the rows from the top and each left, right or enter press changes only the
// focused row, starting from a default-constructed Settings, so each expected value is one step
// from its default.
TEST(OptionsPanel, ArrowKeysChangeTheRowInFocusAndEnterPressesAButton) {
    GlContext gl;
    GameFolder folder;
    OptionsPanel panel;
    panel.startUp(gl.window(), "../assets/fonts/arial.ttf", true);
    const std::vector<WindowSize> sizes = {{800, 600}, {1024, 768}};
    Settings options;

    // One frame per key, held down for that frame as the window system reports it. The panel's
    // first frame puts the focus on its first row.
    bool appearing = true;
    // Two panel frames per call: the first with no key held, the second with the key held in
    // ImGui's KeysDown and released afterwards. Whichever frame reports an action other than None
    // is returned, so a button that fires in either frame is seen.
    const auto frameWith = [&](int key) {
        ImGuiIO& io = ImGui::GetIO();
        panel.beginFrame(true);
        const OptionsPanel::Action action = panel.drawOptions(options, sizes, "", appearing);
        appearing = false;
        panel.render();
        // A negative key means no key is held, which the opening call uses only to let the panel
        // take focus.
        if (key >= 0)
            io.KeysDown[key] = true;
        panel.beginFrame(true);
        const OptionsPanel::Action pressed = panel.drawOptions(options, sizes, "", false);
        panel.render();
        if (key >= 0)
            io.KeysDown[key] = false;
        return action != OptionsPanel::Action::None ? action : pressed;
    };
    // With no key held, this first frame only places the focus on the top row, the volume.
    frameWith(-1);
    // Right on the volume row changes a value rather than pressing a button, so no action comes
    // back.
    EXPECT_EQ(frameWith(GLFW_KEY_RIGHT), OptionsPanel::Action::None);
    EXPECT_FLOAT_EQ(options.volume, 0.85f);
    // Three rows down lies the raw-mouse row, where right turns the option off.
    for (int i = 0; i < 3; ++i) frameWith(GLFW_KEY_DOWN);
    frameWith(GLFW_KEY_RIGHT);
    EXPECT_FALSE(options.rawMouse);
    frameWith(GLFW_KEY_DOWN);
    frameWith(GLFW_KEY_RIGHT);
    EXPECT_FLOAT_EQ(options.fov, 50.0f);
    frameWith(GLFW_KEY_DOWN);
    frameWith(GLFW_KEY_LEFT);
    EXPECT_FLOAT_EQ(options.brightness, 0.95f);
    frameWith(GLFW_KEY_DOWN);
    // Enter toggles full screen on, and the second enter toggles it back, which passes only if
    // each press acts exactly once across frameWith's two frames.
    frameWith(GLFW_KEY_ENTER);
    EXPECT_TRUE(options.fullscreen);
    frameWith(GLFW_KEY_ENTER);
    EXPECT_FALSE(options.fullscreen);
    frameWith(GLFW_KEY_DOWN);
    frameWith(GLFW_KEY_RIGHT);
    // Right on the size row picks the next entry of sizes, so width and height change together to
    // 1024 x 768.
    EXPECT_EQ(options.width, 1024u);
    EXPECT_EQ(options.height, 768u);
    frameWith(GLFW_KEY_DOWN);
    frameWith(GLFW_KEY_RIGHT);
    EXPECT_EQ(options.difficulty, Difficulty::Hard);
    frameWith(GLFW_KEY_DOWN);
    frameWith(GLFW_KEY_ENTER);
    EXPECT_FALSE(options.vsync);
    frameWith(GLFW_KEY_DOWN);
    frameWith(GLFW_KEY_RIGHT);
    EXPECT_EQ(options.maxFps, 30);
    // The render scale in steps of 5 percent, down to half and no further.
    frameWith(GLFW_KEY_DOWN);
    frameWith(GLFW_KEY_LEFT);
    // EXPECT_EQ compares floats exactly, so each 0.05 step must land on the same float as the
    // literal. From 0.95, nine more lefts reach 0.5 and the last three leave it there.
    EXPECT_EQ(options.renderScale, 0.95f);
    for (int i = 0; i < 12; ++i) frameWith(GLFW_KEY_LEFT);
    EXPECT_EQ(options.renderScale, 0.5f);
    frameWith(GLFW_KEY_RIGHT);
    EXPECT_EQ(options.renderScale, 0.55f);
    frameWith(GLFW_KEY_DOWN);
    // Past the last value row come two buttons: enter on the first reports Save and on the next
    // reports Back.
    EXPECT_EQ(frameWith(GLFW_KEY_ENTER), OptionsPanel::Action::Save);
    frameWith(GLFW_KEY_DOWN);
    EXPECT_EQ(frameWith(GLFW_KEY_ENTER), OptionsPanel::Action::Back);
    // The keys never reached values they do not belong to.
    EXPECT_FLOAT_EQ(options.mouseSensitivity, 0.1f);
    EXPECT_FALSE(options.invertY);
    panel.shutDown();
}

TEST(OptionsPanel, EveryTapBetweenTwoFramesSteps) {
    GlContext gl;
    GameFolder folder;
    recordKeyPresses(gl.window());
    InputSystem input(gl.window());
    OptionsPanel panel;
    panel.startUp(gl.window(), "../assets/fonts/arial.ttf", true);
    const std::vector<WindowSize> sizes = {{800, 600}};
    Settings options;
    bool appearing = true;
    const auto frame = [&] {
        // The panel is given what input.poll collected since the previous frame, so a press and
        // release that both happen between two frames still count as one step.
        panel.beginFrame(true, input.poll(0.0f));
        panel.drawOptions(options, sizes, "", appearing);
        appearing = false;
        panel.render();
    };
    // This first frame puts the focus on the volume row, where it stays, because only the right
    // key is tapped afterwards.
    frame();
    // Down and up again before the next frame, as a quick press at a few frames a second.
    const auto tap = [&] {
        keyPressCallback(gl.window(), GLFW_KEY_RIGHT, 0, GLFW_PRESS, 0);
        keyPressCallback(gl.window(), GLFW_KEY_RIGHT, 0, GLFW_RELEASE, 0);
    };
    // Taps before each of the frames marked 1; each tap is one step of the volume.
    const struct {
        const char* name;
        std::vector<int> tappedBefore;
        float volume;
    } cases[] = {
        {"one tap", {1, 0, 0}, 0.85f},
        {"taps two frames apart", {1, 0, 1, 0, 0}, 0.9f},
        {"taps in two frames in a row", {1, 1, 0, 0, 0}, 0.9f},
        {"taps in three frames in a row", {1, 1, 1, 0, 0, 0, 0}, 0.95f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same volume so its expected value is its own taps alone.
        options.volume = 0.8f;
        for (const int tapped : c.tappedBefore) {
            if (tapped == 1) {
                tap();
            }
            frame();
        }
        EXPECT_FLOAT_EQ(options.volume, c.volume);
    }
    panel.shutDown();
}

// Waits for the window system to report `size` for the window, up to two seconds.
bool waitForSize(GLFWwindow* window, int width, int height) {
    // 200 rounds of at most 0.01 s each make about two seconds. Events are handled before each
    // read so a pending resize is seen, and false comes back if the size never matches.
    for (int i = 0; i < 200; ++i) {
        glfwPollEvents();
        int w = 0, h = 0;
        glfwGetWindowSize(window, &w, &h);
        if (w == width && h == height)
            return true;
        glfwWaitEventsTimeout(0.01);
    }
    return false;
}

TEST(FrameCompositionOptions, ChosenValuesReachTheSoundCameraPictureAndWindow) {
    GlContext gl(800, 600, true);
    GameFolder folder;
    // applyOptions writes the global settings, so the test resets them and puts the saved copy
    // back at the end for the tests after it.
    const Settings saved = settings;
    settings = Settings{};
    createCamera(settings);
    keyframePairing = true;
    {
        FrameComposition frame;
        frame.startUp(gl.window());
        // Without a working sound device the listener gain could not be checked, so the test stops
        // here.
        ASSERT_TRUE(frame.audio && frame.audio->active());

        // Starting from the current choices keeps every field not set below as it is.
        Settings chosen = frame.chosenOptions();
        chosen.volume = 0.3f;
        chosen.mouseSensitivity = 0.25f;
        chosen.invertY = true;
        chosen.fov = 70.0f;
        chosen.brightness = 1.5f;
        chosen.renderScale = 0.75f;
        frame.applyOptions(gl.window(), chosen);
        ALfloat gain = 0.0f;
        alGetListenerf(AL_GAIN, &gain);
        EXPECT_FLOAT_EQ(gain, 0.3f);
        EXPECT_FLOAT_EQ(camera->mouseSensitivity, 0.25f);
        EXPECT_TRUE(camera->invertY);
        EXPECT_FLOAT_EQ(camera->fov, 70.0f);
        EXPECT_FLOAT_EQ(settings.brightness, 1.5f);
        // The street's picture takes the scale with the next frame.
        frame.beginFrame();
        // The scale applies at the next beginFrame: 800 x 600 at 0.75 gives 600 x 450.
        EXPECT_EQ(frame.postProcess.width(), 600u);
        EXPECT_EQ(frame.postProcess.height(), 450u);

        // Full screen takes the virtual display's mode; back in a window, the chosen size.
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        ASSERT_NE(monitor, nullptr);
        const GLFWvidmode* mode = glfwGetVideoMode(monitor);
        // Full screen and back: the window returns to its size and place.
        glfwSetWindowPos(gl.window(), 37, 41);
        int x = 0, y = 0;
        for (int i = 0; i < 200 && (x != 37 || y != 41); ++i) {
            glfwWaitEventsTimeout(0.01);
            glfwGetWindowPos(gl.window(), &x, &y);
        }
        chosen.fullscreen = true;
        frame.applyOptions(gl.window(), chosen);
        EXPECT_EQ(glfwGetWindowMonitor(gl.window()), monitor);
        // In full screen the window must take the primary monitor's current video mode size.
        EXPECT_TRUE(waitForSize(gl.window(), mode->width, mode->height));
        chosen.fullscreen = false;
        frame.applyOptions(gl.window(), chosen);
        EXPECT_EQ(glfwGetWindowMonitor(gl.window()), nullptr);
        EXPECT_TRUE(waitForSize(gl.window(), 800, 600));
        for (int i = 0; i < 200 && (x != 37 || y != 41); ++i) {
            glfwWaitEventsTimeout(0.01);
            glfwGetWindowPos(gl.window(), &x, &y);
        }
        // The position is read again after leaving full screen, so the comparison uses what the
        // window system reports now.
        glfwGetWindowPos(gl.window(), &x, &y);
        EXPECT_EQ(x, 37);
        EXPECT_EQ(y, 41);
        // While windowed, a new chosen size resizes the window to it.
        chosen.width = 1024;
        chosen.height = 768;
        frame.applyOptions(gl.window(), chosen);
        EXPECT_TRUE(waitForSize(gl.window(), 1024, 768));

        frame.releaseGraphics();
        frame.releaseWorld();
    }
    delete camera;
    camera = nullptr;
    settings = saved;
}

TEST(ControlsHint, FullForSixSecondsThenFadesOutOverTwo) {
    const struct {
        float age;
        float opacity;
    } cases[] = {{0.0f, 1.0f}, {5.99f, 1.0f}, {7.0f, 0.5f}, {8.0f, 0.0f}, {100.0f, 0.0f}};
    for (const auto& c : cases) {
        // Age 7 is one second into the two-second fade, so the opacity is half. From 8 on it stays
        // at zero.
        EXPECT_FLOAT_EQ(hintOpacity(c.age), c.opacity) << c.age;
    }
}

TEST(WindowSizes, CommonSizesThatFitWithTheCurrentOne) {
    // The current 900 x 700 is placed in order among the common sizes, and 1280 x 720 is left out
    // when the first size is only 1024 wide.
    const std::vector<WindowSize> small = offeredWindowSizes({1280, 1024}, {800, 600});
    const std::vector<WindowSize> expected = {
        {640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}};
    EXPECT_EQ(small, expected);
    const std::vector<WindowSize> odd = offeredWindowSizes({1024, 768}, {900, 700});
    const std::vector<WindowSize> withOdd = {{640, 480}, {800, 600}, {900, 700}, {1024, 768}};
    EXPECT_EQ(odd, withOdd);
}

}  // namespace

namespace {

// In the 20-wide case "Saved to /home/player/" would be 22, so the line breaks after "/home/" at
// 15. A break at a space drops the space, and a word wider than the limit stays whole on its own
// line.
TEST(SaveStatus, WrapsAtFoldersAndSpacesNeverInsideAWord) {
    // Each character is 1 wide, so widths are lengths.
    const auto length = [](const std::string& text) { return static_cast<float>(text.size()); };
    const struct {
        const char* text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"Saved to /home/player/.config/kelvarn/config.ini",
         20.0f,
         {"Saved to /home/", "player/.config/", "kelvarn/config.ini"}},
        {"Saved to /home/player/.config/kelvarn/config.ini",
         100.0f,
         {"Saved to /home/player/.config/kelvarn/config.ini"}},
        {"Not saved: a_very_long_file_name_without_breaks",
         12.0f,
         {"Not saved:", "a_very_long_file_name_without_breaks"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> lines = wrapAtSeparators(c.text, c.width, length);
        EXPECT_EQ(lines, c.lines);
    }
}

}  // namespace

namespace {

struct ScaleCase {
    int width;
    int height;
};

// Makes gtest show each parameter as "640 x 480" in test names and failure messages.
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.width << " x " << c.height;
}

class InterfaceScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(InterfaceScaleTest, TextFollowsTheHeightAndEveryPanelStaysInsideClearOfTheHud) {
    const ScaleCase c = GetParam();
    const float font = interfaceFontSize(c.height);
    EXPECT_GE(font, 15.0f) << "readable";
    // The font size is about height / 32 kept within 15 to 68: 480 gives 15, 1080 gives 33.75 and
    // 2160 gives 67.5, all within half a point.
    EXPECT_NEAR(font, std::clamp(c.height / 32.0f, 15.0f, 68.0f), 0.5f);
    const glm::vec2 window(static_cast<float>(c.width), static_cast<float>(c.height));
    const MenuLayout layout;
    for (const Menu::Screen screen : {Menu::Screen::StartCard, Menu::Screen::Pause,
                                      Menu::Screen::Options, Menu::Screen::Controls}) {
        SCOPED_TRACE(static_cast<int>(screen));
        const PanelArea area = panelArea(screen, window, font, 22.0f);
        EXPECT_GE(area.top, 0.0f);
        // The 0.01 allowances absorb float rounding at the exact edge.
        EXPECT_LE(area.bottom, window.y - layout.hpClearance + 0.01f) << "over the HP line";
        // A panel shorter than four lines of text would leave no room for its rows.
        EXPECT_GT(area.bottom - area.top, font * 4.0f);
        EXPECT_GE(area.centreX - area.width * 0.5f, layout.sideClearance - 0.01f)
            << "over the left arrows";
        EXPECT_LE(area.centreX + area.width * 0.5f, window.x - layout.sideClearance + 0.01f);
        if (screen == Menu::Screen::Pause) {
            // The pause panel must start below the middle of the window plus the height kept for
            // the "Paused" text.
            EXPECT_GE(area.top, window.y * 0.5f + layout.pausedHalfHeight) << "over \"Paused\"";
        }
        if (screen == Menu::Screen::Options || screen == Menu::Screen::Controls) {
            EXPECT_GE(area.top, layout.titleClearance) << "over \"Paused\" as a title";
        }
    }
}

// The sizes span both ends of the font clamp, from 640 x 480 up to 3840 x 2160.
INSTANTIATE_TEST_SUITE_P(Windows, InterfaceScaleTest,
                         testing::Values(ScaleCase{640, 480}, ScaleCase{800, 600},
                                         ScaleCase{1280, 720}, ScaleCase{1920, 1080},
                                         ScaleCase{2560, 1440}, ScaleCase{3840, 2160}));

}  // namespace
