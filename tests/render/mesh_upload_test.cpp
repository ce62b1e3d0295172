#include "render/mesh.h"
#include "support/gl_context.h"

#include <glad/gl.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A unit quad as two triangles, every corner its own vertex as an OBJ import delivers it: the
// corners (1, 0) and (0, 1) appear twice with the same values.
MeshData quadCorners() {
    MeshData data;
    data.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    data.normals.assign(6, glm::vec3(0, 0, 1));
    data.texCoords = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
    data.tangents.assign(6, glm::vec3(1, 0, 0));
    data.bitangents.assign(6, glm::vec3(0, 1, 0));
    data.indices = {0, 1, 2, 3, 4, 5};
    return data;
}

template <typename T>
std::vector<T> readBuffer(GLenum target, unsigned int buffer, size_t count) {
    std::vector<T> values(count);
    glBindBuffer(target, buffer);
    glGetBufferSubData(target, 0, static_cast<GLsizeiptr>(count * sizeof(T)), values.data());
    return values;
}

// The triangles the GPU buffers describe, as corner positions in drawing order.
std::vector<glm::vec3> uploadedTriangles(const Mesh& mesh) {
    glBindVertexArray(0);
    const auto indices = readBuffer<unsigned int>(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer,
                                                  mesh.data->indices.size());
    const auto positions =
        readBuffer<glm::vec3>(GL_ARRAY_BUFFER, mesh.positionBuffer, mesh.uploadedVertices);
    std::vector<glm::vec3> corners;
    for (unsigned int index : indices) corners.push_back(positions.at(index));
    return corners;
}

class MeshUploadTest : public testing::Test {
protected:
    GlContext gl{64, 64};
};

TEST_F(MeshUploadTest, CornersEqualInEveryStreamAreUploadedOnceAsTheSameTriangles) {
    const MeshData data = quadCorners();
    Mesh mesh(data, {});
    EXPECT_EQ(mesh.uploadedVertices, 4u);
    EXPECT_EQ(uploadedTriangles(mesh), data.positions);
    EXPECT_EQ(mesh.data->positions.size(), 6u);  // the kept copy is the import's, untouched
}

TEST_F(MeshUploadTest, CornersThatDifferInAnyStreamStaySeparate) {
    MeshData creased = quadCorners();
    creased.normals[3] = glm::vec3(0, 1, 0);  // a hard edge at (1, 0) on the second triangle
    EXPECT_EQ(Mesh(creased, {}).uploadedVertices, 5u);

    MeshData seam = quadCorners();
    seam.texCoords[5] = glm::vec2(0.5f, 1.0f);
    EXPECT_EQ(Mesh(seam, {}).uploadedVertices, 5u);

    // Same first pose, different next pose: the blend must keep them apart.
    MeshData posed = quadCorners();
    posed.nextPositions = posed.positions;
    posed.nextNormals = posed.normals;
    EXPECT_EQ(Mesh(posed, {}).uploadedVertices, 4u);
    posed.nextPositions[4] += glm::vec3(0, 0, 1);
    posed.nextPositions[1] += glm::vec3(0, 0, 1);
    EXPECT_EQ(Mesh(posed, {}).uploadedVertices, 5u);
}

TEST_F(MeshUploadTest, IncompleteStreamsAreUploadedAsTheyAre) {
    MeshData data = quadCorners();
    data.normals.clear();
    Mesh mesh(data, {});
    EXPECT_EQ(mesh.uploadedVertices, 6u);
    EXPECT_EQ(uploadedTriangles(mesh), data.positions);
}

}  // namespace
