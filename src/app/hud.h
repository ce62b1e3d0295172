#pragma once

#include <glm/glm.hpp>

#include <string>

class GameSession;
class TextRenderer;

/// "HP: " and the total as a float stream writes it: 2000, not 2000.0.
std::string hpText(float totalHp);

/// Where and how the game's own lines of text are drawn.
struct HudSettings {
    glm::vec3 crosshairColor{1.0f, 1.0f, 1.0f};
    float crosshairScale = 0.4f;
    /// The crosshair's dark rim at scale 1, pixels (at its scale, one pixel): it keeps the white
    /// cross seen over pale walls and the sky.
    float crosshairOutline = 2.5f;
    /// The dark rim round the letters of each line, pixels at scale 1: over its plate it keeps
    /// the letters' edges as crisp as the street's own outlines.
    float lineOutline = 1.5f;
    glm::vec3 hpColor{0.5f, 0.8f, 0.2f};
    glm::vec2 hpPosition{25.0f, 25.0f};  ///< the HP line's pen start, pixels from the bottom left
    glm::vec3 messageColor{0.5f, 0.8f, 0.2f};  ///< the end messages, the prompt and "Paused"
    float messageMargin = 10.0f;               ///< pixels kept clear at the window's sides
};

/// The text drawn over the finished picture, in the window's own pixels whatever the render
/// scale: the crosshair while a game is on, the hit points, the end message with its prompt once
/// the game is over, and "Paused". It reads the session and its world; it decides nothing.
class Hud {
public:
    /// `text` must outlive the HUD.
    explicit Hud(TextRenderer& text, HudSettings style = {}) : text_(text), style_(style) {}

    /// Draws this frame's lines for the state `session` and its world are in. "Paused" stands in
    /// the middle of the window, or at its top when `pausedAtTop` (over a tall page of the menu).
    void draw(const GameSession& session, bool pausedAtTop = false) const;

    const HudSettings& style() const { return style_; }

private:
    void drawEndMessage(const char* message) const;

    TextRenderer& text_;
    HudSettings style_;
};
