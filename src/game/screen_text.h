#pragma once

#include "game/game_world.h"

// Where the game's own lines of text go besides the end message itself. Sizes are window pixels;
// a width is the text's advance at scale 1 (`TextRenderer::measureText`).

inline constexpr const char* kRestartPrompt = "Press R to play again";
inline constexpr const char* kPausedMessage = "Paused";

/// Height of a line of text at scale 1, pixels: the size the font is rasterised at.
inline constexpr float kTextLineHeight = 48.0f;

/// The restart prompt, `promptWidth` wide at scale 1, under an end message placed at `message`
/// that is `messageWidth` wide at scale 1: half the message's size, centred under it, one
/// message line lower, moved or shrunk as needed to stay `margin` pixels inside the window.
TextPlacement placeRestartPrompt(const TextPlacement& message, float messageWidth,
                                 float promptWidth, int screenWidth, int screenHeight,
                                 float margin);

/// A line `width` wide at scale 1 centred in the window both ways (by its capital height),
/// shrunk to fit between the margins when wider.
TextPlacement placeCentred(float width, int screenWidth, int screenHeight, float margin);
