#pragma once

#include "app/can_marker.h"
#include "app/options_panel.h"
#include "app/settings.h"
#include "input/action_frame.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

struct GLFWwindow;
class AudioSystem;
class GameSession;
class GameWorld;
class InputSystem;
struct PlayerInput;

/// Where the menu's panels may go, window pixels: clear of the text the HUD draws ("Paused" in
/// the middle or at the top, the HP line at the bottom left) and of the cans' edge arrows.
struct MenuLayout {
    float hpClearance = 92.0f;          ///< kept free above the bottom for the HP line
    float pausedHalfHeight = 36.0f;     ///< "Paused" and its plate, each way from the middle
    float titleClearance = 72.0f;       ///< kept free below the top for "Paused" as a title
    float edgeClearance = 24.0f;        ///< kept free at the top for the start card
    float sideClearance = 110.0f;       ///< kept free at each side for the edge arrows
    float endMessageClearance = 72.0f;  ///< below the middle: the end message's prompt
};

/// Where a panel of the menu goes in a `window`-sized window (pixels) with text `fontSize` pixels
/// high: its top and the lowest its bottom may reach, its width (`widthInFonts` of text, less
/// when the window is narrow) and the x of its centre.
struct PanelArea {
    float top = 0.0f;
    float bottom = 0.0f;
    float width = 0.0f;
    float centreX = 0.0f;
};

/// The screens over the game, in the order a player meets them: the start card before the first
/// game; while paused, the pause menu (Resume, Options, Controls, Quit) and its two pages; the
/// controls hint in a game's first seconds; and the cans' markers whenever the street shows. It
/// reads the session and its world and asks the session to start, pause or resume; the options
/// it edits are put in force here and saved to the player's file.
class Menu {
public:
    /// What stands over the game this frame.
    enum class Screen { None, StartCard, Pause, Options, Controls };

    /// Sets up the interface on `window` with the game's font (see `OptionsPanel::startUp`); the
    /// options start as `current`.
    void startUp(GLFWwindow* window, const std::string& fontPath, bool useFont,
                 const Settings& current);
    /// Frees the interface; needs the window's GL context still current.
    void shutDown();
    bool started() const { return panel_.started(); }

    /// The devices the Controls page binds keys for, and whose controls the options put in force.
    void setInput(InputSystem* input) { input_ = input; }
    /// First in the frame, with the frame's `actions`: the menu takes its own (the gamepad's pad,
    /// A and B), and while a key is being bound it takes them all, so the key pressed for an
    /// action does nothing else.
    void takeActions(GameSession& session, ActionFrame& actions);
    /// Whether the Controls page waits for the key to bind to an action.
    bool bindingKey() const { return binding_.has_value(); }

    /// Holds the world still under the start card until the player clicks or presses Enter.
    void showStartCard(GameSession& session);
    /// Before the world's update: a game left for another window pauses (only the player resumes
    /// it), and the click that left the start card is not also a shot.
    void beforeUpdate(GameSession& session, PlayerInput& input);
    /// Over the finished picture, in window pixels: the markers, then the screen in front.
    /// `viewProjection` and `eye` are the frame's camera, for the markers; `endSummary` the lines
    /// shown under the end message once the game is over.
    void draw(GLFWwindow* window, GameSession& session, const glm::mat4& viewProjection,
              const glm::vec3& eye, AudioSystem* audio,
              const std::vector<std::string>& endSummary = {});
    /// The screen drawn last.
    Screen screen() const { return screen_; }

    /// The options as the panel has them now; each change is in force from the next frame.
    const Settings& chosenOptions() const { return chosen_; }
    /// Puts `chosen` in force: the volume, the mouse, the field of view, the brightness, V-sync,
    /// the frame cap and the render scale at once, full screen and the window size through the
    /// window system, the difficulty from `world`'s next game (when given).
    void applyOptions(GLFWwindow* window, const Settings& chosen, AudioSystem* audio,
                      GameWorld* world = nullptr);
    /// Writes the options that differ from the player's file into it; says how it went on the
    /// options page.
    bool saveOptions();

    OptionsPanel& panel() { return panel_; }
    /// Whether "Paused" stands at the top of the window, as a title over a page too tall for
    /// the room under the window's middle.
    bool pausedAtTop() const { return screen_ == Screen::Options || screen_ == Screen::Controls; }

private:
    Screen screenFor(const GameSession& session) const;
    void drawMarkers(const GameSession& session, const glm::mat4& viewProjection,
                     const glm::vec3& eye);
    void drawStartCard(GameSession& session);
    void drawPauseMenu(GLFWwindow* window, GameSession& session, bool appearing);
    void drawControls(GameSession& session, bool appearing);
    void bindKey(const Binding& pressed);
    void drawOptions(GLFWwindow* window, GameSession& session, AudioSystem* audio, bool appearing);
    void drawEndSummary(const std::vector<std::string>& lines);

    OptionsPanel panel_;
    CanMarkerSettings markers_;
    Screen screen_ = Screen::None;
    Screen page_ = Screen::Pause;  // the page of the pause menu in front
    Settings chosen_;              // what the options show and the game uses
    Settings saved_;               // what the player's file holds, as far as the menu knows
    std::string saveStatus_;
    bool wasFocused_ = false;
    bool swallowFire_ = false;  // the button that left the start card is still down
    InputSystem* input_ = nullptr;
    ActionFrame menuActions_;                // this frame's presses for the interface
    bool backPressed_ = false;               // the gamepad's B this frame
    std::optional<PlayerAction> binding_;    // the action waiting for its key
    std::optional<PlayerAction> justBound_;  // focus goes back to its row
    Binding releaseFirst_;  // the key just bound or refused: nothing acts until it is let go
};

/// The area the panel of `screen` may take (see `MenuLayout`).
PanelArea panelArea(Menu::Screen screen, glm::vec2 window, float fontSize, float widthInFonts);
