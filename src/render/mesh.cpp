#include "render/mesh.h"

#include <glad/gl.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Uploads one tightly packed stream and points `location` at it.
template <typename T>
unsigned int uploadStream(const std::vector<T>& values, unsigned int location, int components) {
    unsigned int buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(values.size() * sizeof(T)), values.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
    return buffer;
}

}  // namespace

Mesh::Mesh(MeshData data, std::vector<Texture> textures)
    : data(std::move(data)), textures(std::move(textures)) {
    setupMesh();
}

void Mesh::setupMesh() {
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);

    positionBuffer = uploadStream(data.positions, 0, 3);
    normalBuffer = uploadStream(data.normals, 1, 3);
    texCoordBuffer = uploadStream(data.texCoords, 2, 2);
    tangentBuffer = uploadStream(data.tangents, 3, 3);
    bitangentBuffer = uploadStream(data.bitangents, 4, 3);
    // Enabled even when empty: only the animation program reads them, and only for the first model.
    nextPositionBuffer = uploadStream(data.nextPositions, 5, 3);
    nextNormalBuffer = uploadStream(data.nextNormals, 6, 3);

    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(unsigned int)),
                 data.indices.data(), GL_STATIC_DRAW);

    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void Mesh::draw(const Shader& shader) const {
    unsigned int diffuseNumber = 1;
    unsigned int specularNumber = 1;
    for (size_t i = 0; i < textures.size(); ++i) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        const std::string& type = textures[i].type;
        std::string name = type;
        if (type == "textureDiffuse") {
            name += std::to_string(diffuseNumber++);
        } else if (type == "textureSpecular") {
            name += std::to_string(specularNumber++);
        }
        shader.setInt(name, static_cast<int>(i));
        glBindTexture(GL_TEXTURE_2D, textures[i].id);
    }

    glBindVertexArray(vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(data.indices.size()), GL_UNSIGNED_INT,
                   nullptr);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
}
