#pragma once

#include <string>

/// Writes the game's application icon into `folder` as kelvarn-48.png, kelvarn-128.png and
/// kelvarn-256.png: the raccoon's head seen from the front, inked round its outline, on a
/// transparent background, 48, 128 and 256 pixels square. Every size is the same drawing.
/// Returns how many files were written, or -1 when one could not be written.
int generateIcons(const std::string& folder);
