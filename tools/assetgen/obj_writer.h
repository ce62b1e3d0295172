#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

/// Triangles of one material inside one OBJ object; the loader turns each into one mesh.
struct MeshGroup {
    std::string material;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;  ///< OBJ convention: v = 0 is the bottom row of the image
    std::vector<unsigned> indices;

    /// Appends one vertex and returns its index within the group.
    unsigned addVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv);
    void addTriangle(unsigned a, unsigned b, unsigned c);
    size_t triangleCount() const { return indices.size() / 3; }
};

/// One `o` object of an OBJ file: its groups are written in order, one `usemtl` each.
struct MeshObject {
    std::string name;
    std::vector<MeshGroup> groups;

    /// The group for `material`, created at the end when it is new.
    MeshGroup& group(const std::string& material);
    size_t triangleCount() const;
};

/// One material of an MTL file: a white base colour times its diffuse map.
struct Material {
    std::string name;
    std::string diffuseMap;  ///< file name beside the model
};

/// Writes `objects` to `objPath` with a `mtllib` line naming `mtlFileName` (beside it). Numbers
/// are written with a fixed number of decimals so that the output is byte-for-byte repeatable.
void writeObj(const std::string& objPath, const std::string& mtlFileName,
              const std::vector<MeshObject>& objects);

void writeMtl(const std::string& mtlPath, const std::vector<Material>& materials);
