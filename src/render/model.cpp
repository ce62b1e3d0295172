#include "render/model.h"

#include "common/console.h"

#include <glad/gl.h>

#include <assimp/scene.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

bool keyframePairing = true;

namespace {

#ifdef _WIN32
// Windows paths may be written with either slash.
constexpr const char* kPathSeparators = "/\\";
#else
constexpr const char* kPathSeparators = "/";
#endif

// Light grey, so a mesh without a diffuse map still shades visibly and reads as "unpainted".
const unsigned char kPlainGrey[3] = {200, 200, 200};

glm::vec3 toVec3(const aiVector3D& v) {
    return glm::vec3(v.x, v.y, v.z);
}

// A mesh exported without normals still has to shade: each vertex gets the normalised sum of the
// (area-weighted) normals of the faces it belongs to, or straight up when that sum vanishes.
std::vector<glm::vec3> vertexNormals(const aiMesh* mesh) {
    std::vector<glm::vec3> normals(mesh->mNumVertices, glm::vec3(0.0f));
    if (mesh->mNormals) {
        for (unsigned int i = 0; i < mesh->mNumVertices; ++i) {
            normals[i] = toVec3(mesh->mNormals[i]);
        }
        return normals;
    }
    for (unsigned int f = 0; f < mesh->mNumFaces; ++f) {
        const aiFace& face = mesh->mFaces[f];
        const unsigned int* index = face.mIndices;
        bool inRange = face.mNumIndices >= 3;
        for (unsigned int j = 0; inRange && j < face.mNumIndices; ++j) {
            inRange = index[j] < mesh->mNumVertices;
        }
        if (!inRange) {
            continue;
        }
        glm::vec3 a = toVec3(mesh->mVertices[index[0]]);
        glm::vec3 b = toVec3(mesh->mVertices[index[1]]);
        glm::vec3 c = toVec3(mesh->mVertices[index[2]]);
        glm::vec3 faceNormal = glm::cross(b - a, c - a);
        for (unsigned int j = 0; j < face.mNumIndices; ++j) {
            normals[index[j]] += faceNormal;
        }
    }
    for (glm::vec3& normal : normals) {
        float length = glm::length(normal);
        normal = length > 0.0f ? normal / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    return normals;
}

GLenum formatForChannels(int channels) {
    switch (channels) {
        case 1:
            return GL_RED;
        case 2:
            return GL_RG;
        case 4:
            return GL_RGBA;
        default:
            return GL_RGB;
    }
}

}  // namespace

Model::Model(const std::string& path) : Model(ModelFile(path)) {}

Model::Model(const ModelFile& file) {
    loadModel(file);
}

void Model::draw(const Shader& shader) const {
    for (const Mesh& mesh : meshes) {
        mesh.draw(shader);
    }
}

BoundingSphere Model::boundingSphere(const glm::mat4& modelMatrix) const {
    if (meshes.empty()) {
        return {glm::vec3(modelMatrix[3]), 0.0f};
    }
    glm::vec3 low = meshes.front().boundsMin;
    glm::vec3 high = meshes.front().boundsMax;
    for (const Mesh& mesh : meshes) {
        low = glm::min(low, mesh.boundsMin);
        high = glm::max(high, mesh.boundsMax);
    }
    // The longest axis the matrix stretches by bounds the radius under any rotation and scale.
    const float stretch =
        std::max({glm::length(glm::vec3(modelMatrix[0])), glm::length(glm::vec3(modelMatrix[1])),
                  glm::length(glm::vec3(modelMatrix[2]))});
    const glm::vec3 centre = glm::vec3(modelMatrix * glm::vec4((low + high) * 0.5f, 1.0f));
    return {centre, glm::length(high - low) * 0.5f * stretch};
}

void Model::loadModel(const ModelFile& file) {
    const std::vector<std::string>& fatal = file.fatalLines();
    if (!fatal.empty()) {
        for (size_t i = 0; i + 1 < fatal.size(); ++i) {
            reportLine(fatal[i]);
        }
        fatalError(fatal.back());
    }
    for (const std::string& library : file.missingLibraries()) {
        reportLine("ERROR: Material library failed to load at path: " + library);
    }
    const std::string& path = file.path();
    directory = path.substr(0, path.find_last_of(kPathSeparators));
    processNode(file.scene()->mRootNode, file.scene()->mRootNode, file.scene());
    if (lonePose_) {
        reportLine("ERROR: Second keyframe pose missing at path: " + path);
    }
}

void Model::processNode(const aiNode* node, const aiNode* partner, const aiScene* scene) {
    for (unsigned int i = 0; i < node->mNumMeshes; ++i) {
        const aiMesh* mesh = scene->mMeshes[node->mMeshes[i]];
        const aiMesh* partnerMesh = nullptr;
        if (keyframePairing) {
            // A partner short of meshes leaves this one without a next pose: it holds its own.
            partnerMesh = i < partner->mNumMeshes ? scene->mMeshes[partner->mMeshes[i]] : mesh;
            // So does one short of vertices (a pose cut off): drawn intact but still, and said.
            if (partner != node &&
                (i >= partner->mNumMeshes || partnerMesh->mNumVertices < mesh->mNumVertices)) {
                lonePose_ = true;
            }
        }
        meshes.push_back(processMesh(mesh, partnerMesh, scene));
    }
    // The poses of the first model are consecutive siblings: each node blends towards the next,
    // and the last one exists only as the target of the one before it.
    for (unsigned int i = 0; i < node->mNumChildren; ++i) {
        const aiNode* child = node->mChildren[i];
        if (!keyframePairing) {
            processNode(child, child, scene);
        } else if (i + 1 < node->mNumChildren) {
            processNode(child, node->mChildren[i + 1], scene);
        } else if (i == 0) {
            // A lone pose has nothing to blend towards: it is drawn as its own next pose, still.
            lonePose_ = true;
            processNode(child, child, scene);
            keyframePairing = false;
        } else {
            keyframePairing = false;
        }
    }
}

Mesh Model::processMesh(const aiMesh* mesh, const aiMesh* partner, const aiScene* scene) {
    MeshData data;
    unsigned int count = mesh->mNumVertices;
    std::vector<glm::vec3> normals = vertexNormals(mesh);

    // A partner with fewer vertices cannot give every vertex a next position; the mesh then
    // keeps its own pose and is drawn intact but still.
    const aiMesh* pose = partner;
    if (pose && pose->mNumVertices < count) {
        pose = mesh;
    }
    std::vector<glm::vec3> poseNormals;
    if (pose) {
        poseNormals = pose == mesh ? normals : vertexNormals(pose);
    }

    bool hasTexCoords = mesh->mTextureCoords[0] != nullptr && count > 0;
    bool hasTangents = mesh->mTangents != nullptr && mesh->mBitangents != nullptr && count > 0;
    for (unsigned int i = 0; i < count; ++i) {
        data.positions.push_back(toVec3(mesh->mVertices[i]));
        data.normals.push_back(normals[i]);
        if (pose) {
            data.nextPositions.push_back(toVec3(pose->mVertices[i]));
            data.nextNormals.push_back(poseNormals[i]);
        }
        if (hasTexCoords) {
            data.texCoords.emplace_back(mesh->mTextureCoords[0][i].x, mesh->mTextureCoords[0][i].y);
        } else {
            data.texCoords.emplace_back(0.0f, 0.0f);
        }
        if (hasTangents) {
            data.tangents.push_back(toVec3(mesh->mTangents[i]));
            data.bitangents.push_back(toVec3(mesh->mBitangents[i]));
        } else {
            data.tangents.emplace_back(0.0f);
            data.bitangents.emplace_back(0.0f);
        }
    }
    for (unsigned int f = 0; f < mesh->mNumFaces; ++f) {
        const aiFace& face = mesh->mFaces[f];
        data.indices.insert(data.indices.end(), face.mIndices, face.mIndices + face.mNumIndices);
    }

    const aiMaterial* material = scene->mMaterials[mesh->mMaterialIndex];
    std::vector<Texture> textures =
        loadMaterialTextures(material, aiTextureType_DIFFUSE, "textureDiffuse");
    // The cel program always samples a diffuse map; without one it would read whatever texture
    // the previous draw left on unit 0.
    if (textures.empty()) {
        textures.push_back({plainTexture(), "textureDiffuse", ""});
    }
    std::vector<Texture> specular =
        loadMaterialTextures(material, aiTextureType_SPECULAR, "textureSpecular");
    textures.insert(textures.end(), specular.begin(), specular.end());
    return Mesh(std::move(data), std::move(textures));
}

unsigned int Model::plainTexture() {
    if (plainTexture_ == 0) {
        glGenTextures(1, &plainTexture_);
        glBindTexture(GL_TEXTURE_2D, plainTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, kPlainGrey);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return plainTexture_;
}

std::vector<Texture> Model::loadMaterialTextures(const aiMaterial* material, int kind,
                                                 const std::string& typeName) {
    aiTextureType type = static_cast<aiTextureType>(kind);
    std::vector<Texture> result;
    for (unsigned int i = 0; i < aiGetMaterialTextureCount(material, type); ++i) {
        aiString text;
        aiGetMaterialTexture(material, type, i, &text);
        std::string path(text.data, text.length);

        // The cache is per model and keeps the type a file was first loaded under.
        bool cached = false;
        for (const Texture& loaded : texturesLoaded) {
            if (loaded.path == path) {
                result.push_back(loaded);
                cached = true;
                break;
            }
        }
        if (!cached) {
            Texture texture;
            texture.id = textureFromFile(path.c_str(), directory);
            texture.type = typeName;
            texture.path = path;
            result.push_back(texture);
            texturesLoaded.push_back(texture);
        }
    }
    return result;
}

unsigned int textureFromFile(const char* path, const std::string& directory) {
    std::string filename = directory + "/" + path;

    unsigned int textureId = 0;
    glGenTextures(1, &textureId);

    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(filename.c_str(), &width, &height, &channels, 0);
    if (!pixels) {
        fatalError(std::string("ERROR: ") + "Texture failed to load at path: " + filename);
    }
    GLenum format = formatForChannels(channels);

    glBindTexture(GL_TEXTURE_2D, textureId);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format,
                 GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    stbi_image_free(pixels);
    return textureId;
}
