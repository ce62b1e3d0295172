#pragma once

#include <glm/glm.hpp>

#include "render/model.h"

/// Something that stands or walks in the street: a crate, a trash can or a raccoon.
///
/// Holds its own copy of the model record; the GPU objects behind it are shared with every
/// other copy and live until the process ends.
class GameObject {
public:
    glm::vec3 position;  ///< world position of the model's origin, world units
    glm::vec3 scale;     ///< per-axis draw scale; crates and raccoons size their bodies from it
    int hp;              ///< hit points; only trash cans lose them
    Model model;

    GameObject(glm::vec3 position, glm::vec3 scale, Model model, int hp);
    virtual ~GameObject() = default;

    /// Advances the object by one frame of `dt` seconds.
    virtual void update(float dt) = 0;
    /// Draws the object with its own program; the caller has set view and projection.
    virtual void draw() = 0;

    /// Where the model is drawn: translate(position) * scale(scale).
    virtual glm::mat4 modelMatrix() const;
    /// The sphere around the drawn model, world units.
    BoundingSphere bounds() const { return model.boundingSphere(modelMatrix()); }

protected:
    /// Uploads `modelMatrix()` as "modelMatrix" and draws the model.
    void drawUnrotated(unsigned int shader);
};
