#pragma once

#include "render/frustum.h"
#include "render/mesh.h"
#include "render/model_file.h"
#include "render/shader.h"
#include "render/texture.h"

#include <string>
#include <vector>

struct aiMaterial;
struct aiMesh;
struct aiNode;
struct aiScene;

/// While on, the node walk pairs every node with its next sibling and gives its meshes that
/// sibling's pose as the next keyframe. On at process start; the walk of the first model loaded
/// turns it off for good (tests may turn it on again).
extern bool keyframePairing;

/// A Wavefront OBJ model with its material textures. Copies share the GL objects.
class Model {
public:
    std::vector<Texture> texturesLoaded;  ///< Every texture file loaded for this model.
    std::vector<Mesh> meshes;             ///< In node-walk order.
    std::string directory;  ///< The path up to its last '/', or the whole path without one.

    /// Loads `path` (relative to the working directory). Ends the process with status 1 when the
    /// file or one of its textures cannot be read, or when it holds no triangle. A missing
    /// material library, or a first model with a single pose, is reported and loading goes on.
    /// A mesh whose material has no diffuse map is given a 1 x 1 light-grey one.
    explicit Model(const std::string& path);
    /// The same from a file read beforehand (possibly on another thread); the reports and the
    /// end of the process on a fatal fault happen here, on the GL thread.
    explicit Model(const ModelFile& file);

    /// Draws every mesh with `shader`, which must be current with its matrices set.
    void draw(const Shader& shader) const;

    /// The sphere around every mesh in both poses once `modelMatrix` places the model.
    BoundingSphere boundingSphere(const glm::mat4& modelMatrix) const;

private:
    void loadModel(const ModelFile& file);
    void processNode(const aiNode* node, const aiNode* partner, const aiScene* scene);
    Mesh processMesh(const aiMesh* mesh, const aiMesh* partner, const aiScene* scene);
    std::vector<Texture> loadMaterialTextures(const aiMaterial* material, int kind,
                                              const std::string& typeName);
    /// The light-grey stand-in diffuse map, made on first use and shared by the model's meshes.
    unsigned int plainTexture();

    unsigned int plainTexture_ = 0;
    bool lonePose_ = false;  ///< The keyframe walk found a pose without a sibling to blend to.
};

/// Loads the image `directory` + "/" + `path` into a mipmapped 2-D texture and returns its name;
/// it stays bound. Ends the process with status 1 when the file cannot be decoded.
unsigned int textureFromFile(const char* path, const std::string& directory);
