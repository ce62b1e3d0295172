#pragma once

#include "render/shader.h"

#include <glm/glm.hpp>

#include <string>

/// Loads the six sky faces "right.jpg", "left.jpg", "top.jpg", "bottom.jpg", "back.jpg" and
/// "front.jpg" from `directory` into a cube map (+x, -x, +y, -y, +z, -z) and returns its name,
/// left bound. A face that cannot be read is reported on one line; when the first one fails the
/// others are not read. Needs the unpack alignment at 1.
unsigned int loadCubemap(const std::string& directory = "../assets/models/skybox");

/// Creates the vertex array and buffer of the 36-vertex cube with corners at +-1 (location 0).
void setupSkyboxCube(unsigned int& skyboxVAO, unsigned int& skyboxVBO);

/// Draws the sky cube behind everything already drawn: the view's translation is dropped so the
/// sky turns with the camera but never comes closer. Leaves the depth function at GL_LESS.
void drawSkybox(const Shader& skyboxShader, const glm::mat4& view, const glm::mat4& projection,
                unsigned int skyboxVAO, unsigned int cubemapTexture);
