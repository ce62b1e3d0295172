#include "render/model_file.h"

#include "render/material_library.h"

#include <assimp/DefaultIOSystem.h>
#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cstdio>

namespace {

// `file` written with the separator its model's path uses. On Windows the importer joins the
// model's folder and a library's name with '/', and probes some files under both separators:
// the player reads one file under one name, in the style of the model's own path. Elsewhere
// paths have one separator and stay as they are.
std::string writtenLike(const std::string& model, const std::string& file) {
#ifdef _WIN32
    const char separator = model.find('\\') != std::string::npos ? '\\' : '/';
    std::string out;
    for (size_t i = 0; i < file.size(); ++i) {
        const char c = file[i] == '/' || file[i] == '\\' ? separator : file[i];
        // A doubled separator past a network path's leading pair names the same file.
        if (c == separator && i > 1 && !out.empty() && out.back() == separator)
            continue;
        out += c;
    }
    return out;
#else
    (void)model;
    return file;
#endif
}

// The importer reports a missing material library only to its own log, and then carries on
// with blank materials; this remembers every file it asked for and could not use. A library
// that is damaged (see usableMaterialLibrary) is refused as if it were missing, and `refuseAll`
// refuses every file but the model itself. After a library fails, the importer tries the
// model's own name with ".mtl" in its place: that probe is not a file the model names, so it is
// left out.
class RecordingIOSystem : public Assimp::DefaultIOSystem {
public:
    RecordingIOSystem(const std::string& modelPath, std::vector<std::string>& missing,
                      std::vector<std::string>& opened, bool refuseAll)
        : model_(modelPath),
          fallback_(writtenLike(
              model_,
              modelPath.substr(0, modelPath.size() - std::min<size_t>(3, modelPath.size())) +
                  "mtl")),
          missing_(missing),
          opened_(opened),
          refuseAll_(refuseAll) {}

    Assimp::IOStream* Open(const char* file, const char* mode) override {
        const std::string name = writtenLike(model_, file);
        const bool library = name != writtenLike(model_, model_);
        Assimp::IOStream* stream = nullptr;
        if (!library || (!refuseAll_ && usableMaterialLibrary(file, &defined))) {
            stream = DefaultIOSystem::Open(file, mode);
        }
        const bool fallbackProbe = previousFailed_ && name == fallback_;
        previousFailed_ = stream == nullptr;
        std::vector<std::string>& list = stream ? opened_ : missing_;
        if ((stream ? library : !fallbackProbe) &&
            std::find(list.begin(), list.end(), name) == list.end()) {
            list.push_back(name);
        }
        return stream;
    }

    /// The materials the libraries opened so far define.
    std::vector<std::string> defined;

private:
    std::string model_;
    std::string fallback_;
    std::vector<std::string>& missing_;
    std::vector<std::string>& opened_;
    bool refuseAll_;
    bool previousFailed_ = false;
};

// What the importer says may quote bytes from the file: anything that is not printable ASCII is
// shown as an escape, so a line never carries raw bytes to the terminal.
std::string printable(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            out += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            out += escape;
        }
    }
    return out;
}

bool hasTriangle(const aiScene* scene) {
    for (unsigned int m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        for (unsigned int f = 0; f < mesh->mNumFaces; ++f) {
            if (mesh->mFaces[f].mNumIndices == 3) {
                return true;
            }
        }
    }
    return false;
}

bool usesUndefinedMaterial(const aiScene* scene, const std::vector<std::string>& defined) {
    for (unsigned int i = 0; i < scene->mNumMaterials; ++i) {
        aiString name;
        if (scene->mMaterials[i]->Get(AI_MATKEY_NAME, name) != AI_SUCCESS) {
            continue;
        }
        const std::string text(name.C_Str());
        if (text != AI_DEFAULT_MATERIAL_NAME &&
            std::find(defined.begin(), defined.end(), text) == defined.end()) {
            return true;
        }
    }
    return false;
}

bool failed(const aiScene* scene) {
    return !scene || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) || !scene->mRootNode;
}

constexpr unsigned int kImportSteps =
    aiProcess_CalcTangentSpace | aiProcess_Triangulate | aiProcess_FlipUVs;

}  // namespace

ModelFile::ModelFile(const std::string& path)
    : path_(path), importer_(std::make_unique<Assimp::Importer>()) {
    std::vector<std::string> missing;
    std::vector<std::string> opened;
    auto* files = new RecordingIOSystem(path, missing, opened, false);
    importer_->SetIOHandler(files);  // the importer owns it
    const aiScene* scene = importer_->ReadFile(path, kImportSteps);
    // Copied now: a second import replaces (and frees) the handler.
    const std::vector<std::string> defined = files->defined;
    bool retried = false;
    std::string reason = failed(scene) ? importer_->GetErrorString() : "";
    if (failed(scene) && !opened.empty()) {
        // The importer gives up on a whole model for a library it could not parse: without its
        // libraries the model may still load, plain grey, and the line names the library.
        missing.clear();
        retried = true;
        std::vector<std::string> none;
        importer_->SetIOHandler(new RecordingIOSystem(path, missing, none, true));
        scene = importer_->ReadFile(path, kImportSteps);
    }
    if (failed(scene)) {
        // The importer's reason does not always name the file.
        fatalLines_ = {"ERROR: ERROR::ASSIMP:: " + printable(reason),
                       "ERROR: Model failed to load at path: " + path};
        return;
    }
    // A cut or empty file can import cleanly yet leave nothing to draw.
    if (!hasTriangle(scene)) {
        fatalLines_ = {"ERROR: Model has no triangles at path: " + path};
        return;
    }
    for (const std::string& file : missing) {
        if (file != path) {
            missing_.push_back(printable(file));
        }
    }
    // A library cut off between two statements reads cleanly but lacks the materials after the
    // cut: the importer makes blank ones for the names the model uses, so those meshes turn grey.
    if (!retried && !opened.empty() && usesUndefinedMaterial(scene, defined)) {
        for (const std::string& file : opened) {
            missing_.push_back(printable(file));
        }
    }
    scene_ = scene;
}

ModelFile::~ModelFile() = default;
ModelFile::ModelFile(ModelFile&&) noexcept = default;
ModelFile& ModelFile::operator=(ModelFile&&) noexcept = default;
