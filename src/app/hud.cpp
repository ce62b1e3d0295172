/*
 * Draws the HUD's lines each frame through a shared TextRenderer. The crosshair shows only while
 * playing and the HP line always; the win or loss message comes with its restart prompt, and
 * "Paused" whenever the session is paused. The outline width is a field of the renderer shared by
 * every line, so it is set before the crosshair and again before the rest.
 */
#include "app/hud.h"

#include "app/screen_text.h"
#include "game/game_session.h"
#include "game/game_world.h"
#include "render/text_renderer.h"

#include <sstream>

std::string hpText(float totalHp) {
    std::ostringstream text;
    text << "HP: " << totalHp;
    return text.str();
}

void Hud::draw(const GameSession& session, bool pausedAtTop) const {
    const GameWorld& world = session.world();
    if (world.gameState == Playing) {
        // The window's centre is the fallback when the font has no 'x' glyph; with one, the
        // placement uses the glyph's size and bearings instead of its pen start.
        TextPlacement at{static_cast<float>(text_.screenWidth / 2),
                         static_cast<float>(text_.screenHeight / 2), style_.crosshairScale};
        if (const auto glyph = text_.glyphs.find('x'); glyph != text_.glyphs.end()) {
            const Glyph& x = glyph->second;
            at = placeGlyphCentre(x.size.x, x.size.y, x.bearing.x, x.bearing.y,
                                  style_.crosshairScale, text_.screenWidth, text_.screenHeight);
        }
        text_.outlineWidth = style_.crosshairOutline;
        text_.renderText("x", at.x, at.y, at.scale, style_.crosshairColor);
    }
    // This thinner outline holds for the HP line and every line drawn after it.
    text_.outlineWidth = style_.lineOutline;
    text_.renderText(hpText(world.totalHp), style_.hpPosition.x, style_.hpPosition.y, 1.0f,
                     style_.hpColor);
    if (world.gameState == Won) {
        drawEndMessage(kWinMessage);
    } else if (world.gameState == Lost) {
        drawEndMessage(kLossMessage);
    }
    if (session.paused()) {
        TextPlacement at = placeCentred(text_.measureText(kPausedMessage, 1.0f), text_.screenWidth,
                                        text_.screenHeight, style_.messageMargin);
        if (pausedAtTop) {
            // At the top, the baseline sits the margin plus the capital letters' rise at this
            // scale below the window's upper edge.
            at.y = static_cast<float>(text_.screenHeight) - style_.messageMargin -
                   kTextLineHeight * kCapitalRise * at.scale;
        }
        text_.renderText(kPausedMessage, at.x, at.y, at.scale, style_.messageColor);
    }
}

void Hud::drawEndMessage(const char* message) const {
    // Widths are measured at scale 1 and handed to the placement helpers, which pick the position
    // and the scale. The prompt is placed relative to the message.
    const float width = text_.measureText(message, 1.0f);
    const TextPlacement at =
        placeEndMessage(text_.screenWidth, text_.screenHeight, width, style_.messageMargin);
    text_.renderText(message, at.x, at.y, at.scale, style_.messageColor);
    const TextPlacement prompt =
        placeRestartPrompt(at, width, text_.measureText(kRestartPrompt, 1.0f), text_.screenWidth,
                           text_.screenHeight, style_.messageMargin);
    text_.renderText(kRestartPrompt, prompt.x, prompt.y, prompt.scale, style_.messageColor);
}
