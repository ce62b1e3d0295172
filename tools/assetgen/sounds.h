#pragma once

#include <string>

/// Sample rate of every generated sound, Hz.
inline constexpr int kSoundRate = 22050;

/// Synthesises the game's sounds into `folder` as 16-bit mono WAV files: shot, pop, munch,
/// patter, footsteps, scrape, win and loss. The loops (munch, patter, footsteps, scrape) join
/// their end to their start without a click. Returns how many files were written, or -1 when
/// one could not be written.
int generateSounds(const std::string& folder);
