#pragma once

#include <string>

/// Writes street_scene_small.obj, its .mtl and textures into `folder`: a street along x with
/// road, lane markings, kerbs, sidewalks, building fronts on both sides and props (lamps, trees,
/// benches, hydrants, a zebra crossing). Model units; the game draws it moved by (0, 0, −3), so
/// model z is world z + 3. Returns the triangle count.
size_t generateStreetScene(const std::string& folder);
