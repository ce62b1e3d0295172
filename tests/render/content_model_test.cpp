// The game's own model files through the game's loader: the raccoon keeps its second pose, the
// other models carry none, and each has the size the level places and collides it by.

#include "render/model.h"
#include "support/gl_context.h"

#include <glad/gl.h>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

std::string modelPath(const std::string& model) {
    return std::string(KELVARN_SOURCE_DIR) + "/assets/models/" + model;
}

struct Bounds {
    glm::vec3 low{1e9f};
    glm::vec3 high{-1e9f};
    glm::vec3 size() const { return high - low; }
};

Bounds boundsOf(const Model& model) {
    Bounds b;
    for (const Mesh& mesh : model.meshes) {
        for (const glm::vec3& p : mesh.data->positions) {
            b.low = glm::min(b.low, p);
            b.high = glm::max(b.high, p);
        }
    }
    return b;
}

GLint bufferBytes(unsigned int buffer) {
    GLint size = -1;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return size;
}

void expectNear(const glm::vec3& actual, const glm::vec3& expected, const glm::vec3& tolerance,
                const std::string& what) {
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(actual[axis], expected[axis], tolerance[axis]) << what << " axis " << axis;
    }
}

// Loads the raccoon first, as the level does, so it is the model that takes the keyframe switch.
class ContentModelTest : public testing::Test {
protected:
    ContentModelTest() {
        // The text renderer sets tight unpacking before the game loads any model.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        keyframePairing = true;
        raccoon = std::make_unique<Model>(modelPath("raccoon/racoon_moved.obj"));
    }
    ~ContentModelTest() override { keyframePairing = true; }

    GlContext context;
    std::unique_ptr<Model> raccoon;
};

TEST_F(ContentModelTest, RaccoonCarriesASecondPoseThatDiffers) {
    EXPECT_FALSE(keyframePairing);
    ASSERT_FALSE(raccoon->meshes.empty());
    float largestMove = 0.0f;
    for (const Mesh& mesh : raccoon->meshes) {
        const MeshData& d = *mesh.data;
        ASSERT_FALSE(d.positions.empty());
        ASSERT_EQ(d.nextPositions.size(), d.positions.size());
        ASSERT_EQ(d.nextNormals.size(), d.normals.size());
        EXPECT_EQ(bufferBytes(mesh.nextPositionBuffer), bufferBytes(mesh.positionBuffer));
        EXPECT_EQ(bufferBytes(mesh.nextNormalBuffer), bufferBytes(mesh.normalBuffer));
        for (size_t i = 0; i < d.positions.size(); ++i) {
            largestMove = std::max(largestMove, glm::length(d.nextPositions[i] - d.positions[i]));
        }
    }
    // The legs swing by several model units; a few hundredths would be only rounding.
    EXPECT_GT(largestMove, 1.0f);

    // Model units: the level scales it by 0.02 to 0.06 and sizes its physics box from these.
    Bounds b = boundsOf(*raccoon);
    expectNear(b.size(), {60.0f, 30.0f, 15.0f}, {4.0f, 3.0f, 2.0f}, "raccoon size");
    EXPECT_NEAR(b.low.y, 0.0f, 0.3f) << "raccoon feet";
}

// Raccoons far away are drawn with a lighter model: the same parts, poses and material, so
// only the facets change.
TEST_F(ContentModelTest, DistantRaccoonHasTheSameMeshesPosesAndMaterialWithAQuarterOfTheTriangles) {
    keyframePairing = true;
    Model distant(modelPath("raccoon/raccoonDistant.obj"));
    EXPECT_FALSE(keyframePairing);
    ASSERT_EQ(distant.meshes.size(), raccoon->meshes.size());
    for (size_t m = 0; m < distant.meshes.size(); ++m) {
        const MeshData& light = *distant.meshes[m].data;
        const MeshData& full = *raccoon->meshes[m].data;
        ASSERT_FALSE(light.indices.empty());
        EXPECT_EQ(light.indices.size() % 3, 0u);
        EXPECT_LE(light.indices.size() * 4, full.indices.size()) << "mesh " << m;
        for (unsigned int index : light.indices) ASSERT_LT(index, light.positions.size());
        ASSERT_EQ(light.nextPositions.size(), light.positions.size());
        ASSERT_EQ(light.nextNormals.size(), light.normals.size());
        float largestMove = 0.0f;
        for (size_t i = 0; i < light.positions.size(); ++i) {
            largestMove =
                std::max(largestMove, glm::length(light.nextPositions[i] - light.positions[i]));
        }
        EXPECT_GT(largestMove, 1.0f) << "mesh " << m;
        ASSERT_EQ(distant.meshes[m].textures.size(), raccoon->meshes[m].textures.size());
        for (size_t t = 0; t < distant.meshes[m].textures.size(); ++t) {
            EXPECT_EQ(distant.meshes[m].textures[t].path, raccoon->meshes[m].textures[t].path);
            EXPECT_EQ(distant.meshes[m].textures[t].type, raccoon->meshes[m].textures[t].type);
        }
    }
    // The same outline: its box within half a model unit of the full raccoon's on every side.
    const Bounds light = boundsOf(distant);
    const Bounds full = boundsOf(*raccoon);
    expectNear(light.low, full.low, glm::vec3(0.5f), "distant raccoon's low corner");
    expectNear(light.high, full.high, glm::vec3(0.5f), "distant raccoon's high corner");
}

TEST_F(ContentModelTest, LaterModelsHaveNoSecondPoseAndTheirSizes) {
    struct Case {
        const char* model;
        glm::vec3 low, high;  // expected bounds in model units
        glm::vec3 tolerance;
        bool holdsTheLevel;  // instead of bounds: the level's ground lies within it
    };
    // The crate is drawn 0.79 below its body's centre, so its cube is centred on y 0.79.
    const Case cases[] = {
        {"trashcan/trashcan.obj",
         {-1.1f, 0.0f, -1.1f},
         {1.1f, 2.5f, 1.1f},
         {0.3f, 0.05f, 0.3f},
         false},
        {"crate/crate.obj", {-1.0f, -0.21f, -1.0f}, {1.0f, 1.79f, 1.0f}, glm::vec3(0.02f), false},
        {"scene/street_scene_small.obj", {}, {}, {}, true},
    };
    for (const Case& c : cases) {
        Model model(modelPath(c.model));
        ASSERT_FALSE(model.meshes.empty()) << c.model;
        for (const Mesh& mesh : model.meshes) {
            EXPECT_TRUE(mesh.data->nextPositions.empty()) << c.model;
            EXPECT_TRUE(mesh.data->nextNormals.empty()) << c.model;
            EXPECT_EQ(bufferBytes(mesh.nextPositionBuffer), 0) << c.model;
            EXPECT_EQ(bufferBytes(mesh.nextNormalBuffer), 0) << c.model;
        }
        Bounds b = boundsOf(model);
        if (!c.holdsTheLevel) {
            expectNear(b.low, c.low, c.tolerance, std::string(c.model) + " low");
            expectNear(b.high, c.high, c.tolerance, std::string(c.model) + " high");
            continue;
        }
        // Drawn moved by (0, 0, -3), it has to hold the whole level: the can at x -45, the
        // raccoons' start out to x 57.5, the packs' z from -19 to 13 with room around them.
        const glm::vec3 offset(0.0f, 0.0f, -3.0f);
        EXPECT_LE(b.low.x + offset.x, -50.0f);
        EXPECT_GE(b.high.x + offset.x, 60.0f);
        EXPECT_LE(b.low.z + offset.z, -21.0f);
        EXPECT_GE(b.high.z + offset.z, 17.0f);
        EXPECT_NEAR(b.low.y, 0.0f, 0.01f) << "street ground";
    }
}

}  // namespace
