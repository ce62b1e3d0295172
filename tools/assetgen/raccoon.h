#pragma once

#include <string>

/// Triangles in one pose of each raccoon model.
struct RaccoonTriangles {
    size_t full = 0;
    size_t distant = 0;
};

/// Writes racoon_moved.obj, its .mtl and raccoon.png into `folder`: a raccoon about 60 model
/// units long along x (head towards +x), 30 high with its feet at y = 0 and 15 wide along z,
/// stored as two sibling objects, pose A then pose B, with identical meshes and vertex order;
/// B swings the legs and the tail against A, so blending them reads as a walk. Beside it,
/// raccoonDistant.obj: the same parts, poses and material with half the segments and rings, for
/// raccoons drawn far away.
RaccoonTriangles generateRaccoon(const std::string& folder);
