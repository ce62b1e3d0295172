/*
 * Builds triangle meshes for simple solids into a MeshGroup: quads, boxes, ellipsoids, tubes and
 * cylinders. Each shape is laid out in its own local frame, and all but addQuad pass their points
 * and normals through transformPoint and transformNormal. A UvMap, built by flatUv or rectUv,
 * turns each shape's own (u, v) parameters into texture coordinates. addBox builds on addQuad,
 * addCylinder is a two-point addTube, and addTube closes its ends with addCap.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

glm::vec3 transformPoint(const glm::mat4& m, const glm::vec3& p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

// Normals follow the inverse transpose, so stretched parts keep correct shading.
glm::vec3 transformNormal(const glm::mat4& m, const glm::vec3& n) {
    return glm::normalize(glm::transpose(glm::inverse(glm::mat3(m))) * n);
}

// Any unit vector at right angles to `v`.
glm::vec3 perpendicular(const glm::vec3& v) {
    // When v lies close to the y axis, crossing it with y would give a vector too short to
    // normalize well, so x is used instead.
    glm::vec3 axis = std::fabs(v.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(v, axis));
}

// Adds its own centre and rim vertices, all with one flat normal, so the cap meets the tube's
// smoothly shaded side at a hard edge. It then fans ring.size() triangles around the centre, with
// u stepping i/ring.size() around the rim and v held fixed.
void addCap(MeshGroup& group, const glm::mat4& transform, const glm::vec3& center,
            const glm::vec3& normal, const std::vector<glm::vec3>& ring, const UvMap& uv, float v) {
    glm::vec3 n = transformNormal(transform, normal);
    unsigned middle = group.addVertex(transformPoint(transform, center), n, uv(0.5f, v));
    std::vector<unsigned> rim;
    for (size_t i = 0; i < ring.size(); ++i) {
        float u = static_cast<float>(i) / static_cast<float>(ring.size());
        rim.push_back(group.addVertex(transformPoint(transform, ring[i]), n, uv(u, v)));
    }
    for (size_t i = 0; i < ring.size(); ++i) {
        unsigned a = rim[i];
        unsigned b = rim[(i + 1) % ring.size()];
        // Face the cap along its normal whichever way the ring runs.
        glm::vec3 across = glm::cross(ring[(i + 1) % ring.size()] - ring[i], center - ring[i]);
        if (glm::dot(across, normal) >= 0.0f) {
            group.addTriangle(a, b, middle);
        } else {
            group.addTriangle(b, a, middle);
        }
    }
}

}  // namespace

UvMap flatUv(const glm::vec2& uv) {
    // Both parameters are ignored, so the whole part samples one texel.
    return [uv](float, float) { return uv; };
}

UvMap rectUv(const glm::vec2& low, const glm::vec2& high) {
    // For example, low (0, 0.5), high (0.5, 1), u 1 and v 0 give (0.5, 0.5).
    return [low, high](float u, float v) { return low + (high - low) * glm::vec2(u, v); };
}

void addQuad(MeshGroup& group, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
             const glm::vec3& d, const glm::vec2& ta, const glm::vec2& tb, const glm::vec2& tc,
             const glm::vec2& td) {
    // The normal comes from the first three corners only, so the four corners are assumed to lie
    // in one plane. Each quad gets four vertices of its own, which keeps neighbouring faces
    // flat-shaded.
    glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
    unsigned ia = group.addVertex(a, normal, ta);
    unsigned ib = group.addVertex(b, normal, tb);
    unsigned ic = group.addVertex(c, normal, tc);
    unsigned id = group.addVertex(d, normal, td);
    group.addTriangle(ia, ib, ic);
    group.addTriangle(ia, ic, id);
}

void addBox(MeshGroup& group, const glm::mat4& transform, const glm::vec3& low,
            const glm::vec3& high, const UvMap& uv, bool withBottom) {
    // A selector of 0 picks the low bound, and any other value picks the high one.
    auto p = [&](float x, float y, float z) {
        return transformPoint(transform, glm::vec3(x == 0 ? low.x : high.x, y == 0 ? low.y : high.y,
                                                   z == 0 ? low.z : high.z));
    };
    glm::vec2 t00 = uv(0, 0), t10 = uv(1, 0), t11 = uv(1, 1), t01 = uv(0, 1);
    addQuad(group, p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1), t00, t10, t11, t01);  // +z
    addQuad(group, p(1, 0, 0), p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), t00, t10, t11, t01);  // -z
    addQuad(group, p(1, 0, 1), p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), t00, t10, t11, t01);  // +x
    addQuad(group, p(0, 0, 0), p(0, 0, 1), p(0, 1, 1), p(0, 1, 0), t00, t10, t11, t01);  // -x
    addQuad(group, p(0, 1, 1), p(1, 1, 1), p(1, 1, 0), p(0, 1, 0), t00, t10, t11, t01);  // +y
    if (withBottom) {
        addQuad(group, p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1), t00, t10, t11, t01);
    }
}

void addEllipsoid(MeshGroup& group, const glm::mat4& transform, const glm::vec3& center,
                  const glm::vec3& radii, int segments, int rings, const UvMap& uv) {
    std::vector<std::vector<unsigned>> grid;
    // Builds a grid of (rings + 1) × (segments + 1) vertices. The last column repeats the first
    // column's position with u = 1, so the texture does not run backwards across the seam. Every
    // vertex in the first and last rows sits on a pole.
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / static_cast<float>(rings);
        float polar = kPi * (1.0f - v);  // bottom pole first
        std::vector<unsigned> row;
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float azimuth = 2.0f * kPi * u;
            glm::vec3 unit(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                           -std::sin(polar) * std::sin(azimuth));
            glm::vec3 local = center + unit * radii;
            // This is left unnormalized because transformNormal normalizes it. For radii (2, 1, 1)
            // and unit (1, 0, 0), it gives (0.5, 0, 0).
            glm::vec3 normal = unit / radii;  // gradient of the ellipsoid's equation
            row.push_back(group.addVertex(transformPoint(transform, local),
                                          transformNormal(transform, normal), uv(u, v)));
        }
        grid.push_back(row);
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            unsigned a = grid[r][s], b = grid[r][s + 1];
            unsigned c = grid[r + 1][s + 1], d = grid[r + 1][s];
            // In the first row, a and b are the same pole point, and in the last row c and d are,
            // so those triangles would have zero area. That gives segments × (2·rings − 2)
            // triangles in all.
            if (r > 0) {
                group.addTriangle(a, b, c);
            }
            if (r < rings - 1) {
                group.addTriangle(a, c, d);
            }
        }
    }
}

void addTube(MeshGroup& group, const glm::mat4& transform, const std::vector<glm::vec3>& points,
             const std::vector<float>& radii, int segments, const UvMap& uv, bool capped) {
    // Needs at least two points and one radius per point, because points[1] and count − 1 are used
    // directly.
    size_t count = points.size();
    // Carry the side vector along the path so the rings do not twist on a curve.
    glm::vec3 side = perpendicular(glm::normalize(points[1] - points[0]));
    std::vector<std::vector<glm::vec3>> ringPoints;
    std::vector<std::vector<unsigned>> grid;
    for (size_t i = 0; i < count; ++i) {
        // The ends use a one-sided difference, and inner points use their two neighbours.
        glm::vec3 tangent =
            glm::normalize(points[std::min(i + 1, count - 1)] - points[i == 0 ? 0 : i - 1]);
        side = glm::normalize(side - tangent * glm::dot(side, tangent));
        // Completes a right-handed frame with tangent and side, so direction below is the outward
        // radial normal.
        glm::vec3 up = glm::cross(tangent, side);
        float v = static_cast<float>(i) / static_cast<float>(count - 1);
        std::vector<unsigned> row;
        std::vector<glm::vec3> ring;
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float angle = 2.0f * kPi * u;
            glm::vec3 direction = side * std::cos(angle) + up * std::sin(angle);
            glm::vec3 local = points[i] + direction * radii[i];
            // The repeated seam point is left out of ring, so each rim point appears in the cap
            // once.
            if (s < segments) {
                ring.push_back(local);
            }
            row.push_back(group.addVertex(transformPoint(transform, local),
                                          transformNormal(transform, direction), uv(u, v)));
        }
        grid.push_back(row);
        ringPoints.push_back(ring);
    }
    for (size_t i = 0; i + 1 < count; ++i) {
        for (int s = 0; s < segments; ++s) {
            unsigned a = grid[i][s], b = grid[i][s + 1];
            unsigned c = grid[i + 1][s + 1], d = grid[i + 1][s];
            group.addTriangle(a, b, c);
            group.addTriangle(a, c, d);
        }
    }
    if (capped) {
        // The start cap faces backwards along the first segment, and the end cap forwards along
        // the last.
        glm::vec3 startNormal = -glm::normalize(points[1] - points[0]);
        glm::vec3 endNormal = glm::normalize(points[count - 1] - points[count - 2]);
        addCap(group, transform, points[0], startNormal, ringPoints[0], uv, 0.0f);
        addCap(group, transform, points[count - 1], endNormal, ringPoints[count - 1], uv, 1.0f);
    }
}

void addCylinder(MeshGroup& group, const glm::mat4& transform, const glm::vec3& base,
                 float bottomRadius, float topRadius, float height, int segments, const UvMap& uv) {
    // For example, base (0, 0, 0) and height 2 give the points (0, 0, 0) and (0, 2, 0). Since |y|
    // ≥ 0.9 here, perpendicular returns (0, 0, −1) as the starting side.
    addTube(group, transform, {base, base + glm::vec3(0, height, 0)}, {bottomRadius, topRadius},
            segments, uv, true);
}
