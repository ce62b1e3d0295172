#pragma once

#include "render/mesh_data.h"
#include "render/shader.h"
#include "render/texture.h"

#include <vector>

/// One uploaded mesh with its textures. Copies share the GL objects, which are never deleted.
///
/// Attribute locations: 0 positions, 1 normals, 2 texture coordinates, 3 tangents, 4 bitangents,
/// 5 next positions, 6 next normals; each stream has its own tightly packed buffer.
class Mesh {
public:
    MeshData data;                  ///< Kept in memory after the upload.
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

    /// Uploads `data` at once; needs a current GL context.
    Mesh(MeshData data, std::vector<Texture> textures);

    /// Binds the textures, sets the samplers "textureDiffuseN"/"textureSpecularN" (N from 1) of
    /// `shader` to their units and draws the triangles. `shader` must be current.
    void draw(const Shader& shader) const;

private:
    void setupMesh();
};
