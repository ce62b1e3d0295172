#pragma once

#include <glm/glm.hpp>

#include <vector>

/// The vertex streams of one mesh. The first seven arrays hold one element per vertex, in vertex
/// order; positions are in the model's own units.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> nextPositions;  ///< Next keyframe pose; empty without a partner.
    std::vector<glm::vec3> normals;
    std::vector<glm::vec3> nextNormals;  ///< Next keyframe normals; empty without a partner.
    std::vector<glm::vec3> tangents;
    std::vector<glm::vec3> bitangents;
    std::vector<glm::vec2> texCoords;
    std::vector<unsigned int> indices;  ///< Read as a triangle list.
};
