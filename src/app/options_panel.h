#pragma once

#include "app/settings.h"
#include "app/window_size.h"
#include "input/action_frame.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

struct GLFWwindow;
struct ImFont;
struct ImGuiContext;

/// The options under "Paused" and the controls hint of a game's first seconds, drawn with Dear
/// ImGui over the finished picture. It only edits a `Settings` record; the caller applies and
/// saves it. Arrow keys move between the rows and change the value of the row in focus, Enter
/// presses a button or flips a switch; the mouse works as usual.
class OptionsPanel {
public:
    /// What the player pressed this frame.
    enum class Action { None, Save, Back };

    OptionsPanel() = default;
    ~OptionsPanel();
    OptionsPanel(const OptionsPanel&) = delete;
    OptionsPanel& operator=(const OptionsPanel&) = delete;

    /// Sets up the interface on `window`, with the game's font at `fontPath` when `useFont`
    /// (the text renderer could read it whole), otherwise the interface's own.
    void startUp(GLFWwindow* window, const std::string& fontPath, bool useFont);
    /// Frees the interface; needs the window's GL context still current.
    void shutDown();
    bool started() const { return context_ != nullptr; }

    /// Starts the interface's frame; the draws below go between this and `render`. `takesKeys`:
    /// whether this frame shows something the keyboard works (taps made while nothing did are
    /// dropped). `actions` brings the menu's presses of the frame, from the keyboard and the
    /// gamepad, taps shorter than a frame included.
    void beginFrame(bool takesKeys, const ActionFrame& actions = {});
    /// The options panel, where the caller placed the next window. Edits `options` as the player
    /// does;
    /// `sizes` are the window sizes offered. `status` is shown under the buttons (after a save).
    /// `appearing`: its first frame, which puts the keyboard's focus on its first row.
    Action drawOptions(Settings& options, const std::vector<WindowSize>& sizes,
                       const std::string& status, bool appearing);
    /// The controls hint `lines` in the top left corner, at `opacity` (0 hidden, 1 full).
    void drawHint(float opacity, const std::vector<std::string>& lines);
    /// Draws the frame's interface into the window's framebuffer.
    void render();
    /// The interface's font at a title's size (the start card's "Kelvarn").
    ImFont* titleFont() const { return titleFont_; }

private:
    void holdTappedKeys(const ActionFrame& actions);
    /// Builds the interface's fonts at `fontSize` pixels, and its style to go with them.
    void buildFonts(float fontSize);

    std::vector<char> fontBytes_;     ///< the game's font file; empty: the interface's own font
    float fontSize_ = 0.0f;           ///< pixels
    std::vector<int> heldForTap_;     ///< GLFW keys held down for the interface for one frame
    std::map<int, int> pendingTaps_;  ///< taps of each GLFW key not yet shown to the interface
    ImGuiContext* context_ = nullptr;
    ImFont* titleFont_ = nullptr;
    GLFWwindow* window_ = nullptr;
    bool framing_ = false;
    bool wasShown_ = false;
};

/// Whether Enter went down on the item just drawn while it has the keyboard's focus.
bool enterOnItem();

/// `text` in lines no wider than `width` as `measure` tells, broken only after a space or a '/'
/// (so a path breaks between its folders); a piece wider than `width` stands alone on its line.
std::vector<std::string> wrapAtSeparators(const std::string& text, float width,
                                          const std::function<float(const std::string&)>& measure);

/// The interface's text size for a window `windowHeight` pixels high: a 32nd of it, kept
/// between 15 (readable at 640 x 480) and 68 pixels.
float interfaceFontSize(int windowHeight);

/// How visible the controls hint is `age` seconds into a game: fully for the first 6 s, fading
/// out over the next 2 s, then gone.
float hintOpacity(float age);
