#include "app/screen_text.h"

#include <algorithm>
#include <cmath>

namespace {

// How far a capital rises above the baseline, and a descender falls below it, as parts of the
// line height.
constexpr float kDescent = 0.25f;

// Room between the margins, or the whole width when the window is too narrow for any.
float roomBetween(float screen, float margin) {
    return screen > 2.0f * margin ? screen - 2.0f * margin : screen;
}

}  // namespace

TextPlacement placeEndMessage(int screenWidth, int screenHeight, float width, float margin) {
    const float x = static_cast<float>(screenWidth / 4);
    const float baseline = static_cast<float>(screenHeight / 2);
    if (x >= margin && x + width <= static_cast<float>(screenWidth) - margin) {
        return {x, baseline, 1.0f};
    }
    // Centred (and shrunk) like any other line of the game's, but on the message's baseline.
    TextPlacement at = placeCentred(width, screenWidth, screenHeight, margin);
    at.y = baseline;
    return at;
}

TextPlacement placeRestartPrompt(const TextPlacement& message, float messageWidth,
                                 float promptWidth, int screenWidth, int screenHeight,
                                 float margin) {
    const float screen = static_cast<float>(screenWidth);
    TextPlacement at;
    at.scale = message.scale * 0.5f;
    const float room = roomBetween(screen, margin);
    if (promptWidth * at.scale > room) {
        at.scale = room / promptWidth;
    }
    const float width = promptWidth * at.scale;
    const float centre = message.x + messageWidth * message.scale * 0.5f;
    const float left = screen > 2.0f * margin ? margin : 0.0f;
    at.x =
        std::round(std::clamp(centre - width * 0.5f, left, std::max(left, screen - left - width)));

    at.y = message.y - kTextLineHeight * message.scale;
    // Its descenders stay inside the bottom edge, whatever that does to the gap.
    const float lowest = std::ceil(kTextLineHeight * at.scale * kDescent);
    at.y = std::max(at.y, std::min(lowest, static_cast<float>(screenHeight)));
    return at;
}

TextPlacement placeCentred(float width, int screenWidth, int screenHeight, float margin) {
    const float screen = static_cast<float>(screenWidth);
    TextPlacement at;
    const float room = roomBetween(screen, margin);
    if (width > room) {
        at.scale = room / width;
    }
    at.x = std::round((screen - width * at.scale) * 0.5f);
    at.y = std::round(
        (static_cast<float>(screenHeight) - kTextLineHeight * at.scale * kCapitalRise) * 0.5f);
    return at;
}

TextPlacement placeGlyphCentre(int sizeX, int sizeY, int bearingX, int bearingY, float scale,
                               int screenWidth, int screenHeight) {
    // The ink spans [pen + bearingX, pen + bearingX + sizeX] across and
    // [baseline + bearingY - sizeY, baseline + bearingY] up, all times the scale.
    const float centreX = static_cast<float>(screenWidth) * 0.5f;
    const float centreY = static_cast<float>(screenHeight) * 0.5f;
    return {centreX - (static_cast<float>(bearingX) + static_cast<float>(sizeX) * 0.5f) * scale,
            centreY - (static_cast<float>(bearingY) - static_cast<float>(sizeY) * 0.5f) * scale,
            scale};
}
