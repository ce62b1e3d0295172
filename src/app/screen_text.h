#pragma once

// Where the game's own lines of text go: the end message, the restart prompt under it and the
// pause message. Sizes are window pixels; a width is the text's advance at scale 1
// (`TextRenderer::measureText`).

/// Where a line of text goes: the pen's start on the baseline in window pixels, and the scale.
struct TextPlacement {
    float x = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;
};

inline constexpr const char* kRestartPrompt = "Press R to play again";
inline constexpr const char* kPausedMessage = "Paused";

/// Height of a line of text at scale 1, pixels: the size the font is rasterised at.
inline constexpr float kTextLineHeight = 48.0f;
/// How far a capital rises above the baseline, as a part of the line height.
inline constexpr float kCapitalRise = 0.72f;

/// An end message `width` pixels wide at scale 1 on a `screenWidth` x `screenHeight` window:
/// at (W / 4, H / 2) where it fits inside the margins, else centred, else centred and shrunk
/// to fit. The baseline stays at H / 2.
TextPlacement placeEndMessage(int screenWidth, int screenHeight, float width, float margin);

/// The restart prompt, `promptWidth` wide at scale 1, under an end message placed at `message`
/// that is `messageWidth` wide at scale 1: half the message's size, centred under it, one
/// message line lower, moved or shrunk as needed to stay `margin` pixels inside the window.
TextPlacement placeRestartPrompt(const TextPlacement& message, float messageWidth,
                                 float promptWidth, int screenWidth, int screenHeight,
                                 float margin);

/// Where the pen goes for a glyph `size` pixels big whose bitmap starts `bearing` pixels right of
/// and above the pen (at scale 1), drawn at `scale`, so that the middle of its ink is the middle
/// of a `screenWidth` x `screenHeight` window: the crosshair on the shot's line.
TextPlacement placeGlyphCentre(int sizeX, int sizeY, int bearingX, int bearingY, float scale,
                               int screenWidth, int screenHeight);

/// A line `width` wide at scale 1 centred in the window both ways (by its capital height),
/// shrunk to fit between the margins when wider.
TextPlacement placeCentred(float width, int screenWidth, int screenHeight, float margin);
