/*
 * Keeps one vertex array and one stream buffer for coloured line vertices; each draw re-uploads
 * the whole vertex list, draws it as a line list through the given matrix and turns back on the GL
 * switches it turned off.
 */
#include "render/line_renderer.h"

#include <glad/gl.h>

#include <cstddef>

LineRenderer::LineRenderer(Shader shader) : shader(shader) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // Both attributes read the same interleaved buffer with the LineVertex stride, position at
    // location 0 and colour at location 1, as the program expects.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<void*>(offsetof(LineVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<void*>(offsetof(LineVertex, color)));
    glBindVertexArray(0);
}

LineRenderer::~LineRenderer() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void LineRenderer::draw(const std::vector<LineVertex>& vertices, const glm::mat4& viewProjection) {
    if (vertices.size() < 2) {
        return;
    }
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    const GLboolean multisample = glIsEnabled(GL_MULTISAMPLE);
    // An overlay: every line shows, in its own colour, even where it passes behind a wall.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_MULTISAMPLE);
    glLineWidth(1.0f);

    shader.use();
    shader.setMat4("viewProjection", viewProjection);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(LineVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    // An odd trailing vertex is dropped: with 5 vertices, 5 / 2 * 2 draws 4, which is two lines.
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size() / 2 * 2));
    glBindVertexArray(0);

    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    if (blend)
        glEnable(GL_BLEND);
    if (multisample)
        glEnable(GL_MULTISAMPLE);
}
