// The committed content under assets/ (models, images, sounds, icons) is exactly what
// tools/assetgen writes, and it has the shape the game relies on: the raccoon's two matching poses,
// each model's size, short 16-bit mono sounds, loops without a seam and icons on a transparent
// background.

#include "support/test_util.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(AssetGen, RegeneratesTheCommittedAssetsByteForByte) {
    TempDir out;
    // The generator draws nothing: it needs none of the GL driver the sanitizer runs preload.
    // As in the repository: the content folder, and the packaging folder beside it.
    std::string command = std::string("env -u LD_PRELOAD \"") + KELVARN_BINARY_DIR +
                          "/assetgen\" \"" + (out.path() / "assets").string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);

    const fs::path committed = fs::path(KELVARN_SOURCE_DIR);
    size_t files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(out.path())) {
        if (!entry.is_regular_file()) {
            continue;
        }
        fs::path relative = fs::relative(entry.path(), out.path());
        ++files;
        ASSERT_TRUE(fs::exists(committed / relative)) << relative << " is not committed";
        EXPECT_TRUE(readBytes(entry.path()) == readBytes(committed / relative))
            << relative << " differs from a fresh run: run `make assets` and commit";
    }
    EXPECT_EQ(files, 37u);
}

struct Bounds {
    aiVector3D low{1e9f, 1e9f, 1e9f};
    aiVector3D high{-1e9f, -1e9f, -1e9f};
    aiVector3D size() const { return high - low; }
};

void grow(Bounds& b, const aiMesh* mesh) {
    for (unsigned i = 0; i < mesh->mNumVertices; ++i) {
        const aiVector3D& p = mesh->mVertices[i];
        b.low = aiVector3D(std::min(b.low.x, p.x), std::min(b.low.y, p.y), std::min(b.low.z, p.z));
        b.high =
            aiVector3D(std::max(b.high.x, p.x), std::max(b.high.y, p.y), std::max(b.high.z, p.z));
    }
}

// Imports as the game does: tangents, triangles, flipped texture coordinates, no generated
// normals, so every mesh must bring its own normals and texture coordinates.
const aiScene* import(Assimp::Importer& importer, const std::string& model) {
    std::string path = std::string(KELVARN_SOURCE_DIR) + "/assets/models/" + model;
    const aiScene* scene = importer.ReadFile(
        path, aiProcess_CalcTangentSpace | aiProcess_Triangulate | aiProcess_FlipUVs);
    if (scene) {
        for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
            EXPECT_TRUE(scene->mMeshes[i]->HasNormals()) << model;
            EXPECT_TRUE(scene->mMeshes[i]->HasTextureCoords(0)) << model;
        }
    }
    return scene;
}

TEST(AssetGen, RaccoonHoldsTwoMatchingPosesThatDiffer) {
    Assimp::Importer importer;
    const aiScene* scene = import(importer, "raccoon/racoon_moved.obj");
    ASSERT_NE(scene, nullptr);
    const aiNode* root = scene->mRootNode;
    ASSERT_EQ(root->mNumChildren, 2u);
    EXPECT_EQ(root->mNumMeshes, 0u);
    const aiNode* poseA = root->mChildren[0];
    const aiNode* poseB = root->mChildren[1];
    ASSERT_EQ(poseA->mNumMeshes, poseB->mNumMeshes);
    ASSERT_GT(poseA->mNumMeshes, 0u);
    bool moved = false;
    Bounds bounds;
    for (unsigned i = 0; i < poseA->mNumMeshes; ++i) {
        const aiMesh* a = scene->mMeshes[poseA->mMeshes[i]];
        const aiMesh* b = scene->mMeshes[poseB->mMeshes[i]];
        ASSERT_EQ(a->mNumVertices, b->mNumVertices);
        EXPECT_EQ(a->mMaterialIndex, b->mMaterialIndex);
        for (unsigned v = 0; v < a->mNumVertices; ++v) {
            moved = moved || (a->mVertices[v] - b->mVertices[v]).Length() > 1.0f;
        }
        grow(bounds, a);
    }
    EXPECT_TRUE(moved);
    EXPECT_NEAR(bounds.size().x, 60.0f, 4.0f);
    EXPECT_NEAR(bounds.size().y, 30.0f, 3.0f);
    EXPECT_NEAR(bounds.size().z, 15.0f, 2.0f);
    EXPECT_NEAR(bounds.low.y, 0.0f, 0.3f);
}

TEST(AssetGen, StaticModelsHaveTheirSizes) {
    struct Case {
        const char* model;
        aiVector3D low, high;  // expected bounds, checked to 0.15 units
    };
    const Case cases[] = {
        {"crate/crate.obj", {-1.0f, -0.21f, -1.0f}, {1.0f, 1.79f, 1.0f}},
        {"trashcan/trashcan.obj", {-1.12f, 0.0f, -1.07f}, {1.12f, 2.52f, 1.07f}},
    };
    for (const Case& c : cases) {
        Assimp::Importer importer;
        const aiScene* scene = import(importer, c.model);
        ASSERT_NE(scene, nullptr) << c.model;
        Bounds bounds;
        for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
            grow(bounds, scene->mMeshes[i]);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(bounds.low[axis], c.low[axis], 0.15f) << c.model << " axis " << axis;
            EXPECT_NEAR(bounds.high[axis], c.high[axis], 0.15f) << c.model << " axis " << axis;
        }
    }
}

TEST(AssetGen, StreetCoversTheLevelWithinItsBudget) {
    Assimp::Importer importer;
    const aiScene* scene = import(importer, "scene/street_scene_small.obj");
    ASSERT_NE(scene, nullptr);
    Bounds bounds;
    unsigned triangles = 0;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        grow(bounds, scene->mMeshes[i]);
        triangles += scene->mMeshes[i]->mNumFaces;
    }
    EXPECT_LE(triangles, 20000u);
    // Drawn moved by (0, 0, -3): the player (x -28), cans (x -45, 10) and raccoons (x up to
    // 57.5, world z -19 to 13) all stand inside the street.
    EXPECT_LT(bounds.low.x, -60.0f);
    EXPECT_GT(bounds.high.x, 80.0f);
    EXPECT_LT(bounds.low.z - 3.0f, -19.0f);
    EXPECT_GT(bounds.high.z - 3.0f, 13.0f);
    EXPECT_NEAR(bounds.low.y, 0.0f, 0.01f);
}

TEST(AssetGen, SoundsAreShortMonoAndLoopsHaveNoSeam) {
    struct Case {
        const char* name;
        bool loop;
    };
    const Case cases[] = {{"shot", false},     {"pop", false},   {"munch", true}, {"patter", true},
                          {"footsteps", true}, {"scrape", true}, {"win", false},  {"loss", false}};
    for (const Case& c : cases) {
        const std::string path =
            std::string(KELVARN_SOURCE_DIR) + "/assets/sounds/" + c.name + ".wav";
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        ASSERT_NE(file, nullptr) << path;
        std::vector<short> samples(static_cast<size_t>(info.frames));
        sf_read_short(file, samples.data(), info.frames);
        sf_close(file);
        EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16) << c.name;
        EXPECT_EQ(info.channels, 1) << c.name;
        EXPECT_LE(info.frames, 3 * info.samplerate) << c.name;
        ASSERT_GT(info.frames, 100) << c.name;
        if (!c.loop) {
            continue;
        }
        // The step from the last sample back to the first is no bigger than the steps the
        // sound takes anyway, so the repeat does not click.
        double steps = 0.0;
        for (size_t i = 1; i < samples.size(); ++i) {
            steps += std::fabs(static_cast<double>(samples[i]) - samples[i - 1]);
        }
        const double mean = steps / static_cast<double>(samples.size() - 1);
        const double seam = std::fabs(static_cast<double>(samples.front()) - samples.back());
        EXPECT_LE(seam, 3.0 * mean) << c.name;
    }
}

struct IconCase {
    const char* name;
    int size;  // pixels
};

void PrintTo(const IconCase& c, std::ostream* os) {
    *os << c.name << " (" << c.size << " px)";
}

class IconTest : public testing::TestWithParam<IconCase> {};

// Square, transparent round the drawing, opaque in its middle, and with a clear margin on every
// side: icon themes draw icons edge to edge, so a drawing that touches the edge looks cut off.
TEST_P(IconTest, IsSquareWithATransparentMarginOnEverySide) {
    const int size = GetParam().size;
    const std::string path =
        std::string(KELVARN_SOURCE_DIR) + "/assets/icons/kelvarn-" + std::to_string(size) + ".png";
    int width = 0, height = 0, channels = 0;
    ASSERT_TRUE(stbi_info(path.c_str(), &width, &height, &channels)) << path;
    ASSERT_EQ(width, size) << path;
    ASSERT_EQ(height, size) << path;
    EXPECT_EQ(channels, 4) << path;
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << path;
    auto alpha = [&](int x, int y) { return pixels[(y * width + x) * 4 + 3]; };
    const int margin = std::max(1, size / 16);
    int inked = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool edge = std::min({x, y, size - 1 - x, size - 1 - y}) < margin;
            if (edge) {
                EXPECT_EQ(alpha(x, y), 0) << path << " at " << x << ", " << y;
            }
            inked += alpha(x, y) > 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(alpha(size / 2, size / 2), 255) << path;
    // The head fills most of the square: the margin is a border, not a shrunken drawing.
    EXPECT_GT(inked, size * size * 2 / 5) << path;
    stbi_image_free(pixels);
}

INSTANTIATE_TEST_SUITE_P(AssetGen, IconTest,
                         testing::Values(IconCase{"Menu", 16}, IconCase{"Panel", 32},
                                         IconCase{"Launcher", 48}, IconCase{"Dock", 64},
                                         IconCase{"SoftwareCentre", 128}, IconCase{"Large", 256}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AssetGen, ScalableIconIsAnSvgOfFilledOutlinesInsideItsViewBox) {
    const std::string svg = readBytes(fs::path(KELVARN_SOURCE_DIR) / "packaging" / "kelvarn.svg");
    ASSERT_FALSE(svg.empty());
    EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
    EXPECT_NE(svg.rfind("</svg>\n"), std::string::npos);
    // No pictures inside: every part is an outline, so it stays sharp at any size.
    EXPECT_EQ(svg.find("<image"), std::string::npos);
    size_t paths = 0;
    float low = 1e9f, high = -1e9f;
    for (size_t at = svg.find(" d=\""); at != std::string::npos; at = svg.find(" d=\"", at + 1)) {
        ++paths;
        std::istringstream data(svg.substr(at + 4, svg.find('"', at + 4) - at - 4));
        char command = 0;
        float x = 0.0f, y = 0.0f;
        while (data >> command && command != '"') {
            if (command == 'Z') {
                continue;
            }
            ASSERT_TRUE(command == 'M' || command == 'L') << command;
            ASSERT_TRUE(data >> x >> y);
            low = std::min({low, x, y});
            high = std::max({high, x, y});
        }
    }
    EXPECT_GE(paths, 10u);
    // The same margin as the pictures: 16 of 256 units on every side.
    EXPECT_GE(low, 16.0f);
    EXPECT_LE(high, 240.0f);
}

}  // namespace
