#pragma once

#include <string>

/// Writes the game's application icon: kelvarn-N.png for N = 16, 32, 48, 64, 128 and 256 pixels
/// square into `folder`, the window's icons, and kelvarn.svg into `scalableFolder`, its outlines
/// traced from the same drawing for the desktop's icon theme (the game itself never reads it).
/// The drawing is the raccoon's head seen from the front, inked round its outline, on a
/// transparent background with a margin on every side.
/// Returns how many files were written, or -1 when one could not be written.
int generateIcons(const std::string& folder, const std::string& scalableFolder);

/// The sizes of the PNG icons, in pixels, as the desktop's icon theme folders name them.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
