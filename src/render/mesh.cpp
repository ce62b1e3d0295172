/*
 * Uploads mesh data to the GPU and draws it. The constructor keeps the data behind a shared
 * pointer and welds corners that agree in every stream into one GPU vertex. It uploads each stream
 * into its own buffer, with an index buffer over the welded vertices. It then computes a box
 * around both poses and whether the triangles form a closed surface. Drawing binds the textures,
 * names their samplers, and culls back faces only for closed meshes.
 */
#include "render/mesh.h"

#include <glad/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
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
    // The vertex array bound at this moment records the buffer just bound, so the caller must bind
    // its vertex array first; stride 0 means tightly packed.
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
    return buffer;
}

// The streams of `values` picked out in the order `corners` gives.
template <typename T>
std::vector<T> gather(const std::vector<T>& values, const std::vector<unsigned int>& corners) {
    // An absent optional stream stays empty instead of being indexed by corners it does not have.
    if (values.empty()) return {};
    std::vector<T> picked;
    picked.reserve(corners.size());
    for (unsigned int corner : corners) picked.push_back(values[corner]);
    return picked;
}

// What goes to the GPU: the corners to upload, and the triangle list over them.
struct UploadLayout {
    std::vector<unsigned int> corners;
    std::vector<unsigned int> indices;
};

// Corners that agree in every stream (both poses included) become one vertex. An OBJ import
// gives every triangle corner its own vertex; the renderer then transforms each shared vertex of
// a smooth surface once instead of up to six times. Same triangles, same values: same picture.
UploadLayout weldCorners(const MeshData& data) {
    const size_t count = data.positions.size();
    // A stream must hold one value per position, and the two next-pose streams may also be empty:
    // with 6 positions, 6 or 0 next positions pass, 5 do not.
    auto sized = [count](size_t n, bool optional) { return n == count || (optional && n == 0); };
    UploadLayout layout;
    bool weldable = sized(data.normals.size(), false) && sized(data.texCoords.size(), false) &&
                    sized(data.tangents.size(), false) && sized(data.bitangents.size(), false) &&
                    sized(data.nextPositions.size(), true) && sized(data.nextNormals.size(), true);
    for (unsigned int index : data.indices) weldable = weldable && index < count;
    // Mismatched stream sizes or an index past the positions fall back to uploading every corner
    // unchanged, with the original indices.
    if (!weldable) {
        layout.corners.resize(count);
        for (size_t i = 0; i < count; ++i) layout.corners[i] = static_cast<unsigned int>(i);
        layout.indices = data.indices;
        return layout;
    }

    std::unordered_map<std::string, unsigned int> vertexOf;
    std::vector<unsigned int> newIndexOf(count);
    std::string key;
    for (size_t i = 0; i < count; ++i) {
        key.clear();
        // The key is the raw bytes of every stream value of corner i, so corners weld only when
        // bitwise equal; -0 and +0 differ here.
        auto add = [&key](const auto& value) {
            key.append(reinterpret_cast<const char*>(&value), sizeof(value));
        };
        add(data.positions[i]);
        add(data.normals[i]);
        add(data.texCoords[i]);
        add(data.tangents[i]);
        add(data.bitangents[i]);
        if (!data.nextPositions.empty()) add(data.nextPositions[i]);
        if (!data.nextNormals.empty()) add(data.nextNormals[i]);
        // On a repeated key emplace keeps the first slot: with corners 0 and 3 equal, corner 3
        // maps to vertex 0 and only corner 0 is uploaded.
        auto [found, isNew] =
            vertexOf.emplace(key, static_cast<unsigned int>(layout.corners.size()));
        if (isNew) layout.corners.push_back(static_cast<unsigned int>(i));
        newIndexOf[i] = found->second;
    }
    layout.indices.reserve(data.indices.size());
    for (unsigned int index : data.indices) layout.indices.push_back(newIndexOf[index]);
    return layout;
}

// Exact position as a hashable key; -0 and +0 are the same point.
struct PositionKey {
    std::uint32_t bits[3];
    bool operator==(const PositionKey& other) const {
        return std::memcmp(bits, other.bits, sizeof(bits)) == 0;
    }
};

struct PositionKeyHash {
    size_t operator()(const PositionKey& key) const {
        // XOR of each coordinate's bits times a large constant; a collision only costs speed,
        // since operator== compares all three.
        return (static_cast<size_t>(key.bits[0]) * 73856093u) ^
               (static_cast<size_t>(key.bits[1]) * 19349663u) ^
               (static_cast<size_t>(key.bits[2]) * 83492791u);
    }
};

PositionKey keyOf(const glm::vec3& p) {
    PositionKey key{};
    for (int i = 0; i < 3; ++i) {
        // Adding +0.0 turns -0.0 into +0.0, so both zeros give the same bits and the same key.
        const float value = p[i] + 0.0f;
        std::memcpy(&key.bits[i], &value, sizeof(float));
    }
    return key;
}

}  // namespace

bool isClosedSurface(const std::vector<glm::vec3>& positions,
                     const std::vector<unsigned int>& indices) {
    // No triangles, or a count that is not a multiple of three, is never closed.
    if (indices.empty() || indices.size() % 3 != 0) {
        return false;
    }
    std::unordered_map<PositionKey, std::uint32_t, PositionKeyHash> ids;
    std::vector<std::uint32_t> welded(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        // Corners at the same exact position share one id, numbered in order of first appearance,
        // so split normals or texture coordinates open no seam.
        welded[i] =
            ids.emplace(keyOf(positions[i]), static_cast<std::uint32_t>(ids.size())).first->second;
    }
    // A directed edge a->b and its twin b->a must occur equally often.
    std::unordered_map<std::uint64_t, int> balance;
    // Called with the smaller id first, so a->b and b->a land on the same key.
    auto edgeKey = [](std::uint32_t a, std::uint32_t b) {
        return (static_cast<std::uint64_t>(a) << 32) | b;
    };
    for (size_t t = 0; t < indices.size(); t += 3) {
        for (size_t corner = 0; corner < 3; ++corner) {
            const unsigned int from = indices[t + corner];
            const unsigned int to = indices[t + (corner + 1) % 3];
            if (from >= welded.size() || to >= welded.size()) {
                return false;
            }
            const std::uint32_t a = welded[from];
            const std::uint32_t b = welded[to];
            if (a == b)
                continue;
            // a->b counts +1 and b->a counts -1 on that key: edge 1-2 walked once each way leaves
            // 0, while an open border or two faces running the same way leave it nonzero.
            if (a < b) {
                ++balance[edgeKey(a, b)];
            } else {
                --balance[edgeKey(b, a)];
            }
        }
    }
    return std::all_of(balance.begin(), balance.end(),
                       [](const auto& entry) { return entry.second == 0; });
}

Mesh::Mesh(MeshData data, std::vector<Texture> textures)
    : data(std::make_shared<const MeshData>(std::move(data))), textures(std::move(textures)) {
    setupMesh();
    const MeshData& kept = *this->data;
    // The box starts at the first position, so it fits the points rather than the origin; with no
    // positions it starts at the origin.
    if (!kept.positions.empty()) {
        boundsMin = boundsMax = kept.positions.front();
    }
    for (const std::vector<glm::vec3>* pose : {&kept.positions, &kept.nextPositions}) {
        for (const glm::vec3& p : *pose) {
            boundsMin = glm::min(boundsMin, p);
            boundsMax = glm::max(boundsMax, p);
        }
    }
    closed = isClosedSurface(kept.positions, kept.indices);
}

void Mesh::setupMesh() {
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);

    const UploadLayout layout = weldCorners(*data);
    const std::vector<unsigned int>& corners = layout.corners;
    positionBuffer = uploadStream(gather(data->positions, corners), 0, 3);
    normalBuffer = uploadStream(gather(data->normals, corners), 1, 3);
    texCoordBuffer = uploadStream(gather(data->texCoords, corners), 2, 2);
    tangentBuffer = uploadStream(gather(data->tangents, corners), 3, 3);
    bitangentBuffer = uploadStream(gather(data->bitangents, corners), 4, 3);
    // Enabled even when empty: only the animation program reads them, and only for the first model.
    nextPositionBuffer = uploadStream(gather(data->nextPositions, corners), 5, 3);
    nextNormalBuffer = uploadStream(gather(data->nextNormals, corners), 6, 3);
    uploadedVertices = corners.size();

    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(layout.indices.size() * sizeof(unsigned int)),
                 layout.indices.data(), GL_STATIC_DRAW);

    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void Mesh::draw(const Shader& shader) const {
    unsigned int diffuseNumber = 1;
    unsigned int specularNumber = 1;
    // Units follow texture order. The Nth diffuse texture gets textureDiffuseN and the Nth
    // specular gets textureSpecularN, and other types keep their name: diffuse, specular, diffuse
    // go to textureDiffuse1, textureSpecular1 and textureDiffuse2 on units 0, 1 and 2.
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
    // The inside of a solid is hidden by its outside: shading it would be wasted work.
    if (closed)
        glEnable(GL_CULL_FACE);
    // Welding keeps the index count unchanged, so the original count matches the uploaded index
    // buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(data->indices.size()), GL_UNSIGNED_INT,
                   nullptr);
    if (closed)
        glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
}
