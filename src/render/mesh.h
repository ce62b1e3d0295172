#pragma once

#include "render/mesh_data.h"
#include "render/shader.h"
#include "render/texture.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

/// One uploaded mesh with its textures. Copies share the GL objects, which are never deleted.
///
/// Attribute locations: 0 positions, 1 normals, 2 texture coordinates, 3 tangents, 4 bitangents,
/// 5 next positions, 6 next normals; each stream has its own tightly packed buffer.
class Mesh {
public:
    /// Kept in memory after the upload, shared by every copy: a raccoon's copy of the model costs
    /// no vertex data of its own.
    std::shared_ptr<const MeshData> data;
    std::vector<Texture> textures;  ///< Bound on units 0, 1, ... in this order when drawing.
    unsigned int vao = 0;
    unsigned int positionBuffer = 0;
    unsigned int nextPositionBuffer = 0;
    unsigned int normalBuffer = 0;
    unsigned int nextNormalBuffer = 0;
    unsigned int texCoordBuffer = 0;
    unsigned int tangentBuffer = 0;
    unsigned int bitangentBuffer = 0;
    unsigned int indexBuffer = 0;
    /// Vertices in the GPU buffers: corners equal in every stream are uploaded once.
    size_t uploadedVertices = 0;
    glm::vec3 boundsMin{0.0f};  ///< corner of the box around both poses, model units
    glm::vec3 boundsMax{0.0f};
    /// Every edge is shared by two triangles that run along it in opposite directions: a solid
    /// whose inside never shows, so its back faces are culled when it is drawn.
    bool closed = false;

    /// Uploads `data` at once; needs a current GL context.
    Mesh(MeshData data, std::vector<Texture> textures);

    /// Binds the textures, sets the samplers "textureDiffuseN"/"textureSpecularN" (N from 1) of
    /// `shader` to their units and draws the triangles, without back faces when `closed`.
    /// `shader` must be current.
    void draw(const Shader& shader) const;

private:
    void setupMesh();
};

/// Whether `indices` (a triangle list over `positions`) form closed surfaces. Corners are matched
/// by position, as an importer splits vertices that differ only in normal or texture coordinate.
bool isClosedSurface(const std::vector<glm::vec3>& positions,
                     const std::vector<unsigned int>& indices);
