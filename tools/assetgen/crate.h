#pragma once

#include <string>

/// Writes crate.obj, crate.mtl and crate.png into `folder`: a wooden crate, a 2 × 2 × 2 cube
/// centred on (0, 0.79, 0) (the game draws it 0.79 below its body's centre). Returns the
/// triangle count.
size_t generateCrate(const std::string& folder);
