#pragma once

#include "render/shader.h"

#include <glm/glm.hpp>

#include <vector>

/// One end of a line: world position (world units) and colour (red, green, blue in 0..1).
struct LineVertex {
    glm::vec3 position;
    glm::vec3 color;
};

/// Draws thin coloured lines over whatever the bound framebuffer holds: one pixel wide, no depth
/// test, no blending, every pixel exactly the line's colour.
///
/// The program ("../assets/shaders/lineShader.vert" + ".frag") takes "viewProjection" (mat4),
/// the position at location 0 and the colour at location 1.
class LineRenderer {
public:
    /// Makes the vertex array and its buffer; needs a current GL context.
    explicit LineRenderer(Shader shader);
    /// Deletes the vertex array and its buffer.
    ~LineRenderer();
    LineRenderer(const LineRenderer&) = delete;
    LineRenderer& operator=(const LineRenderer&) = delete;

    /// Draws `vertices` in pairs, each pair a line, through `viewProjection` (clip = it * world).
    /// Leaves depth testing, blending and multisampling as it found them.
    void draw(const std::vector<LineVertex>& vertices, const glm::mat4& viewProjection);

    Shader shader;

private:
    unsigned int vao_ = 0;
    unsigned int vbo_ = 0;
};
