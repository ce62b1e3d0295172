#pragma once

#include <string>

/// Writes the game's application icon into `folder`: kelvarn-N.png for N = 16, 32, 48, 64, 128
/// and 256 pixels square, and kelvarn.svg, its outlines traced from the same drawing. The drawing
/// is the raccoon's head seen from the front, inked round its outline, on a transparent
/// background with a margin on every side.
/// Returns how many files were written, or -1 when one could not be written.
int generateIcons(const std::string& folder);

/// The sizes of the PNG icons, in pixels, as the desktop's icon theme folders name them.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
