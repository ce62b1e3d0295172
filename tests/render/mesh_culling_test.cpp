// Back faces are culled only where they can never show: on closed solids. An open surface, like
// the street's one-sided facades and road, must show from both sides.

#include "render/mesh.h"
#include "render/render_test_util.h"
#include "support/gl_context.h"

#include <glad/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Positions go straight to clip space; every covered pixel adds a quarter grey, so the picture
// counts how many of a mesh's layers were drawn over it.
constexpr const char* kVertex = R"(#version 430 core
layout(location = 0) in vec3 position;
void main() { gl_Position = vec4(position, 1.0); }
)";
constexpr const char* kFragment = R"(#version 430 core
out vec4 fragColor;
void main() { fragColor = vec4(0.25, 0.25, 0.25, 1.0); }
)";

MeshData meshOf(std::vector<glm::vec3> positions, std::vector<unsigned int> indices) {
    MeshData data;
    data.positions = std::move(positions);
    data.indices = std::move(indices);
    return data;
}

// The most layers drawn over any one pixel of a 32 x 32 picture.
int deepestCover(const Mesh& mesh) {
    TempDir dir;
    Shader shader = makeShader(dir, "layers", kVertex, kFragment);
    OffscreenTarget target(32, 32);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    shader.use();
    mesh.draw(shader);
    const std::vector<unsigned char> pixels = target.pixels();
    int deepest = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) deepest = std::max<int>(deepest, pixels[i]);
    glDeleteProgram(shader.id);
    return (deepest + 32) / 64;
}

struct QuadCase {
    const char* name;
    std::vector<unsigned int> indices;
};

void PrintTo(const QuadCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenSurfaceCulling : public testing::TestWithParam<QuadCase> {};

TEST_P(OpenSurfaceCulling, ShowsFromEitherSide) {
    GlContext gl{32, 32};
    const Mesh quad(
        meshOf({{-0.8f, -0.8f, 0.0f}, {0.8f, -0.8f, 0.0f}, {0.8f, 0.8f, 0.0f}, {-0.8f, 0.8f, 0.0f}},
               GetParam().indices),
        {});
    EXPECT_FALSE(quad.closed);
    EXPECT_EQ(deepestCover(quad), 1);
}

INSTANTIATE_TEST_SUITE_P(Windings, OpenSurfaceCulling,
                         testing::Values(QuadCase{"Front", {0, 1, 2, 0, 2, 3}},
                                         QuadCase{"Back", {0, 2, 1, 0, 3, 2}}),
                         [](const testing::TestParamInfo<QuadCase>& info) {
                             return info.param.name;
                         });

TEST(ClosedSurfaceCulling, DrawsOnlyTheSideFacingTheEye) {
    GlContext gl{32, 32};
    // A tetrahedron wound counter-clockwise seen from outside: every pixel inside its outline
    // lies over two of its faces, one facing the eye and one facing away.
    const glm::vec3 a{-0.6f, -0.6f, -0.6f}, b{0.6f, -0.6f, -0.6f}, c{-0.6f, 0.6f, -0.6f},
        d{-0.6f, -0.6f, 0.6f};
    const Mesh solid(
        meshOf({a, c, b, a, b, d, a, d, c, b, c, d}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), {});
    EXPECT_TRUE(solid.closed);
    EXPECT_EQ(deepestCover(solid), 1);
}

}  // namespace
