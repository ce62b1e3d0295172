#pragma once

#include "obj_writer.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

/// Maps a shape's own surface parameters (u around or across, v along or up, both 0–1) to a
/// texture coordinate.
using UvMap = std::function<glm::vec2(float u, float v)>;

/// Every vertex at one texture coordinate: for parts painted a single palette colour.
UvMap flatUv(const glm::vec2& uv);
/// The parameters scaled into the rectangle [low, high] of texture coordinates.
UvMap rectUv(const glm::vec2& low, const glm::vec2& high);

/// Quad a-b-c-d, counter-clockwise seen from its front, with a flat normal.
void addQuad(MeshGroup& group, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
             const glm::vec3& d, const glm::vec2& ta, const glm::vec2& tb, const glm::vec2& tc,
             const glm::vec2& td);

/// Axis-aligned box [low, high] under `transform`, flat-shaded. Each face gets the whole
/// parameter square (u to the right, v up, seen from outside; top and bottom with u along x).
/// With `withBottom` false the face on the ground is left out.
void addBox(MeshGroup& group, const glm::mat4& transform, const glm::vec3& low,
            const glm::vec3& high, const UvMap& uv, bool withBottom = true);

/// Ellipsoid with smooth normals; u goes around the y axis, v from bottom to top.
void addEllipsoid(MeshGroup& group, const glm::mat4& transform, const glm::vec3& center,
                  const glm::vec3& radii, int segments, int rings, const UvMap& uv);

/// A smooth tube through `points` with one radius per point; u goes around, v along the path
/// (by point index). Ends are closed with flat caps when `capped`.
void addTube(MeshGroup& group, const glm::mat4& transform, const std::vector<glm::vec3>& points,
             const std::vector<float>& radii, int segments, const UvMap& uv, bool capped);

/// Upright cylinder (or cone, when the radii differ) from `base` up by `height`, capped.
void addCylinder(MeshGroup& group, const glm::mat4& transform, const glm::vec3& base,
                 float bottomRadius, float topRadius, float height, int segments, const UvMap& uv);
