#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Assimp {
class Importer;
}
struct aiScene;

/// A Wavefront OBJ file read and imported, with what went wrong noted but not yet reported. It
/// touches no GL state and no global, so a model can be read on another thread while the GL
/// thread does other work; `Model` then builds its meshes and reports, in loading order.
class ModelFile {
public:
    /// Reads `path` (relative to the working directory) with its material libraries.
    explicit ModelFile(const std::string& path);
    ~ModelFile();
    ModelFile(ModelFile&&) noexcept;
    ModelFile& operator=(ModelFile&&) noexcept;

    const std::string& path() const { return path_; }
    /// What the importer made of the file; nullptr when `fatalLines` is not empty.
    const aiScene* scene() const { return scene_; }
    /// The lines that end loading when the model cannot be used at all, the fatal one last.
    const std::vector<std::string>& fatalLines() const { return fatalLines_; }
    /// The material libraries the model names that could not be used, printable.
    const std::vector<std::string>& missingLibraries() const { return missing_; }

private:
    std::string path_;
    std::unique_ptr<Assimp::Importer> importer_;
    const aiScene* scene_ = nullptr;
    std::vector<std::string> fatalLines_;
    std::vector<std::string> missing_;
};
