#pragma once

#include <string>

/// Writes trashcan.obj, trashcan.mtl and trashcan.png into `folder`: a painted metal bin with a
/// lid, base at y = 0, about 2.5 units high. Returns the triangle count.
size_t generateTrashCan(const std::string& folder);
