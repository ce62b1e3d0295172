#pragma once

#include <glm/glm.hpp>

#include <string>

/// Colour of the sky for a view direction: a daylight gradient from the horizon haze (the cel
/// shader fades distant surfaces into the same colour) up to a deeper blue, with soft clouds and
/// a sun glow. Below the horizon it is the haze colour.
glm::vec3 skyColor(const glm::vec3& direction);

/// Writes right, left, top, bottom, back and front .jpg into `folder`: the six faces of one cube
/// map, `size` pixels square, in OpenGL's face orientation (+x right … −z front), all sampled
/// from `skyColor` so the edges meet.
void generateSky(const std::string& folder, int size);
