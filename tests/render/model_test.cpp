/*
 * Exercises Model loading from OBJ text written on the fly into a temporary directory. ObjWriter
 * builds the files, and ModelTest supplies a GL context and PNG textures. The checks read back
 * both the kept MeshData and the GL objects the load created. The global keyframePairing switch
 * decides whether a load pairs each sibling object with the next as its second pose; the fixture
 * clears it before each test and sets it afterwards, so tests wanting pairing set it themselves.
 * Fatal loads run as death tests in the fixture directory and must print one exact error.
 */
#include "render/model.h"

#include "render/render_test_util.h"
#include "support/gl_context.h"
#include "support/test_util.h"

#include <glad/gl.h>

#include <assimp/Importer.hpp>
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using Vec3s = std::vector<glm::vec3>;

// Builds OBJ text; every vertex gets its own index, as the exporter of the game's models does.
class ObjWriter {
public:
    // With a non-empty name the text opens with an mtllib line, so the importer looks for that
    // library beside the OBJ; the default empty name writes none.
    explicit ObjWriter(const std::string& mtl = "") {
        if (!mtl.empty()) {
            text_ += "mtllib " + mtl + "\n";
        }
    }
    ObjWriter& object(const std::string& name) {
        text_ += "o " + name + "\n";
        return *this;
    }
    ObjWriter& material(const std::string& name) {
        text_ += "usemtl " + name + "\n";
        return *this;
    }
    // A counter-clockwise triangle in the plane z = `z`, shifted by `x`; with `normal`, each
    // corner carries it.
    ObjWriter& triangle(float x, float z, std::optional<glm::vec3> normal = std::nullopt) {
        std::string face = "f";
        const glm::vec2 corners[3] = {{0, 0}, {1, 0}, {0, 1}};
        // Each call writes its own vn line, so every triangle refers to a new normal index even
        // when the vector repeats.
        if (normal) {
            text_ += "vn " + str(*normal) + "\n";
            ++normals_;
        }
        for (const glm::vec2& c : corners) {
            text_ += "v " + str(glm::vec3(c.x + x, c.y, z)) + "\n";
            ++vertices_;
            // OBJ indices are 1-based and count across the whole file, so the counter is bumped
            // before use and never reset by object(): the second triangle's face reads f 4 5 6.
            face += " " + std::to_string(vertices_);
            if (normal) {
                // The v//vn form gives a normal but no texture coordinate.
                face += "//" + std::to_string(normals_);
            }
        }
        text_ += face + "\n";
        return *this;
    }
    const std::string& text() const { return text_; }

    // Corner positions of `triangle(x, z)`.
    static Vec3s corners(float x, float z) { return {{x, 0, z}, {x + 1, 0, z}, {x, 1, z}}; }

private:
    // std::to_string prints six decimals, so 1 becomes 1.000000, which reads back as the same
    // whole number.
    static std::string str(const glm::vec3& v) {
        return std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z);
    }
    std::string text_;
    // These count the lines written so far, which makes each one the 1-based index of the latest v
    // or vn line.
    int vertices_ = 0;
    int normals_ = 0;
};

// The expected stream for a mesh whose n corners all hold the same vector, e.g. repeat(kFront, 3)
// for one triangle.
Vec3s repeat(const glm::vec3& v, size_t n) {
    return Vec3s(n, v);
}

// `text` as a death-test pattern that matches only itself.
std::string exactly(const std::string& text) {
    std::string pattern;
    for (char c : text) {
        // Each regular-expression metacharacter gets a backslash, so model.obj becomes model\.obj
        // and the dot no longer matches any character.
        if (std::string("\\.^$|()[]{}*+?").find(c) != std::string::npos) {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern;
}

// Three different normals, so a paired stream shows which sibling it was taken from.
const glm::vec3 kUp(0, 1, 0);
const glm::vec3 kFront(0, 0, 1);
const glm::vec3 kRight(1, 0, 0);

class ModelTest : public testing::Test {
protected:
    ModelTest() {
        // As at start-up: the text renderer has set tight unpacking before any model loads, and
        // the first model has already taken the keyframe switch.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // keyframePairing is a global shared by every test in the process; clearing it makes each
        // load a plain one unless the test sets it again.
        keyframePairing = false;
    }
    // Sets the switch back to true whatever the test left in it.
    ~ModelTest() override { keyframePairing = true; }

    std::string writePng(const std::string& name, int channels, int width = 3, int height = 2) {
        std::vector<unsigned char> pixels(static_cast<size_t>(width * height * channels));
        for (size_t i = 0; i < pixels.size(); ++i) {
            // The bytes cycle 10, 50, 90, 130, 170, 210.
            pixels[i] = static_cast<unsigned char>(40 * (i % 6) + 10);
        }
        std::string path = dir_.file(name);
        // Rows are packed with a stride of width * channels, so a 3-pixel RGB row is 9 bytes, not
        // a multiple of 4. stbi_write_png returns 0 on failure, which the expectation flags while
        // the path is still returned.
        EXPECT_TRUE(
            stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels));
        return path;
    }

    // Declared before dir_: members are built in order, so the GL context exists when the
    // constructor body calls glPixelStorei, and the directory is removed before the context.
    GlContext context_;
    TempDir dir_;
};

TEST_F(ModelTest, FirstModelPairsEachSiblingWithTheNext) {
    ObjWriter obj;
    obj.object("A").triangle(0, 0, kFront);
    obj.object("B").triangle(0, 1, kUp);
    obj.object("C").triangle(0, 2, kRight);
    std::string path = dir_.write("poses.obj", obj.text());

    // Three siblings with pairing on: A takes B as its next pose and B takes C, while C serves
    // only as a partner, hence two meshes.
    keyframePairing = true;
    Model model(path);

    // The first paired load turns the switch off by itself.
    EXPECT_FALSE(keyframePairing);
    ASSERT_EQ(model.meshes.size(), 2u);
    const MeshData& a = *model.meshes[0].data;
    const MeshData& b = *model.meshes[1].data;
    EXPECT_EQ(a.positions, ObjWriter::corners(0, 0));
    EXPECT_EQ(a.normals, repeat(kFront, 3));
    EXPECT_EQ(a.nextPositions, ObjWriter::corners(0, 1));
    EXPECT_EQ(a.nextNormals, repeat(kUp, 3));
    EXPECT_EQ(b.positions, ObjWriter::corners(0, 1));
    EXPECT_EQ(b.nextPositions, ObjWriter::corners(0, 2));
    EXPECT_EQ(b.nextNormals, repeat(kRight, 3));
    // The OBJ's 1-based face 1 2 3 arrives as 0-based indices.
    EXPECT_EQ(a.indices, (std::vector<unsigned int>{0, 1, 2}));
}

// Size in bytes of the buffer feeding `location` of `vao`, or -1 when the location is disabled.
GLint attributeBytes(unsigned int vao, unsigned int location, unsigned int expectedBuffer) {
    // Attribute state belongs to the bound VAO, so the VAO is bound for the two queries and
    // unbound again before the buffer query.
    glBindVertexArray(vao);
    GLint enabled = 0;
    GLint buffer = 0;
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
    glBindVertexArray(0);
    EXPECT_EQ(static_cast<unsigned int>(buffer), expectedBuffer);
    GLint size = -1;
    // A disabled location keeps -1; an enabled one reports its buffer's size in bytes, 0 for an
    // empty buffer.
    if (enabled) {
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(buffer));
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    return size;
}

TEST_F(ModelTest, LaterModelWalksEveryNodeWithEmptyNextStreamsAtLocations5And6) {
    ObjWriter obj;
    obj.object("A").triangle(0, 0, kFront);
    obj.object("B").triangle(0, 1, kUp);
    obj.object("C").triangle(0, 2, kRight);
    std::string path = dir_.write("poses.obj", obj.text());

    keyframePairing = true;
    Model first(path);
    // Only the first load pairs; loading the same file again keeps all three objects as separate
    // meshes.
    Model second(path);

    // One triangle is three vec3 of 12 bytes each, so a filled stream holds 36 bytes.
    EXPECT_EQ(attributeBytes(first.meshes[0].vao, 5, first.meshes[0].nextPositionBuffer), 36);
    EXPECT_EQ(attributeBytes(first.meshes[0].vao, 6, first.meshes[0].nextNormalBuffer), 36);
    ASSERT_EQ(second.meshes.size(), 3u);
    for (const Mesh& mesh : second.meshes) {
        EXPECT_TRUE(mesh.data->nextPositions.empty());
        EXPECT_TRUE(mesh.data->nextNormals.empty());
        EXPECT_EQ(attributeBytes(mesh.vao, 0, mesh.positionBuffer), 36);
        // On the later model, locations 5 and 6 stay enabled but read from empty buffers, giving 0
        // rather than -1.
        EXPECT_EQ(attributeBytes(mesh.vao, 5, mesh.nextPositionBuffer), 0);
        EXPECT_EQ(attributeBytes(mesh.vao, 6, mesh.nextNormalBuffer), 0);
    }
    EXPECT_EQ(second.meshes[2].data->positions, ObjWriter::corners(0, 2));
}

TEST_F(ModelTest, PathWithoutSlashIsItsOwnDirectory) {
    ObjWriter obj;
    obj.object("A").triangle(0, 0, kFront);
    dir_.write("plain.obj", obj.text());
    // Loads by a bare file name from inside the directory; the texture death test below shows
    // where such a directory leads.
    ScopedChdir here(dir_.path());

    Model model("plain.obj");

    EXPECT_EQ(model.directory, "plain.obj");
    EXPECT_EQ(model.meshes.size(), 1u);
}

TEST_F(ModelTest, TextureCoordinatesAreFlippedOrZeroWhenAbsent) {
    std::string withUv =
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0.25\nvt 0 1\nvn 0 0 1\n"
        "f 1/1/1 2/2/1 3/3/1\n";
    std::string withoutUv = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n";

    Model flipped(dir_.write("uv.obj", withUv));
    Model bare(dir_.write("bare.obj", withoutUv));

    const MeshData& uv = *flipped.meshes.at(0).data;
    // V is flipped as 1 - v, so 0.25 becomes 0.75 and 0 and 1 swap. Without vt lines the
    // coordinates are zero and so are the tangent frames, while with them the tangent is non-zero.
    EXPECT_EQ(uv.texCoords, (std::vector<glm::vec2>{{0, 1}, {1, 0.75f}, {0, 0}}));
    EXPECT_NE(uv.tangents[0], glm::vec3(0));
    const MeshData& none = *bare.meshes.at(0).data;
    EXPECT_EQ(none.texCoords, std::vector<glm::vec2>(3, glm::vec2(0)));
    EXPECT_EQ(none.tangents, repeat(glm::vec3(0), 3));
    EXPECT_EQ(none.bitangents, repeat(glm::vec3(0), 3));
}

TEST_F(ModelTest, TextureUsedAsDiffuseThenSpecularIsLoadedOnceAsDiffuse) {
    writePng("paint.png", 3);
    // The same PNG serves as both the diffuse and the specular map of one material.
    dir_.write("twice.mtl", "newmtl m\nKd 1 1 1\nmap_Kd paint.png\nmap_Ks paint.png\n");
    ObjWriter obj("twice.mtl");
    obj.object("A").material("m").triangle(0, 0, kFront);

    Model model(dir_.write("twice.obj", obj.text()));

    // The file is loaded once, and the second use reuses that record with its type. Both mesh
    // textures therefore read textureDiffuse with the same id and the path as written in the
    // library.
    ASSERT_EQ(model.texturesLoaded.size(), 1u);
    EXPECT_EQ(model.texturesLoaded[0].path, "paint.png");
    const std::vector<Texture>& textures = model.meshes.at(0).textures;
    ASSERT_EQ(textures.size(), 2u);
    for (const Texture& texture : textures) {
        EXPECT_EQ(texture.id, model.texturesLoaded[0].id);
        EXPECT_EQ(texture.type, "textureDiffuse");
        EXPECT_EQ(texture.path, "paint.png");
    }
}

struct ChannelCase {
    int channels;
    GLenum sizeQuery;    // the last channel the texture must have 8 bits of
    GLenum absentQuery;  // the next one, which it must not have
};

void PrintTo(const ChannelCase& c, std::ostream* os) {
    *os << c.channels << (c.channels == 1 ? " channel" : " channels");
}

class TextureChannelTest : public ModelTest, public testing::WithParamInterface<ChannelCase> {};

TEST_P(TextureChannelTest, UploadsWithTheFileChannelsAndMipmaps) {
    const ChannelCase& c = GetParam();
    writePng("odd.png", c.channels);

    // Loads by name from the temporary directory; the queries below then read the texture
    // textureFromFile left bound on the active unit.
    unsigned int id = textureFromFile("odd.png", dir_.path().string());

    GLint bound = 0;
    GLint width = 0;
    GLint height = 0;
    GLint bits = 0;
    GLint absentBits = -1;
    GLint minFilter = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, c.sizeQuery, &bits);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(static_cast<unsigned int>(bound), id);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(bits, 8);
    // Four channels have no further channel to rule out, so 0 skips this check.
    if (c.absentQuery != 0) {
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, c.absentQuery, &absentBits);
        EXPECT_EQ(absentBits, 0);
    }
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
    GLint levelOneWidth = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levelOneWidth);
    // Level 1 of a 3 x 2 image is 1 x 1, its width halved and rounded down, so it exists only if
    // mipmaps were built.
    EXPECT_EQ(levelOneWidth, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, TextureChannelTest,
    testing::Values(ChannelCase{1, GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE},
                    ChannelCase{2, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE},
                    ChannelCase{3, GL_TEXTURE_BLUE_SIZE, GL_TEXTURE_ALPHA_SIZE},
                    ChannelCase{4, GL_TEXTURE_ALPHA_SIZE, 0}));

TEST_F(ModelTest, SamplersAreNumberedPerTypeOnConsecutiveUnits) {
    Shader shader = makeShader(dir_, "samplers",
                               "#version 430 core\nlayout (location = 0) in vec3 position;\n"
                               "void main() { gl_Position = vec4(position, 1.0); }\n",
                               "#version 430 core\nout vec4 fragColor;\n"
                               "uniform sampler2D textureDiffuse1;\n"
                               "uniform sampler2D textureDiffuse2;\n"
                               "uniform sampler2D textureSpecular1;\n"
                               "void main() { fragColor = texture(textureDiffuse1, vec2(0))"
                               " + texture(textureDiffuse2, vec2(0))"
                               " + texture(textureSpecular1, vec2(0)); }\n");
    std::vector<Texture> textures;
    const char* const names[3] = {"a.png", "b.png", "c.png"};
    const char* const types[3] = {"textureDiffuse", "textureDiffuse", "textureSpecular"};
    for (int i = 0; i < 3; ++i) {
        writePng(names[i], 3);
        textures.push_back({textureFromFile(names[i], dir_.path().string()), types[i], names[i]});
    }
    MeshData data;
    data.positions = ObjWriter::corners(0, 0);
    data.indices = {0, 1, 2};
    Mesh mesh(data, textures);
    shader.use();
    // Every sampler starts at unit 7, so the checks below see only what draw assigned.
    for (const char* name : {"textureDiffuse1", "textureDiffuse2", "textureSpecular1"}) {
        shader.setInt(name, 7);
    }

    mesh.draw(shader);

    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // Drawing leaves unit 0 active again.
    EXPECT_EQ(active, GL_TEXTURE0);
    const char* const samplers[3] = {"textureDiffuse1", "textureDiffuse2", "textureSpecular1"};
    for (int unit = 0; unit < 3; ++unit) {
        GLint value = -1;
        glGetUniformiv(shader.id, glGetUniformLocation(shader.id, samplers[unit]), &value);
        // Units follow the texture order 0, 1, 2, while the number suffix counts per type: two
        // diffuse maps make textureDiffuse1 and 2, and the specular map makes textureSpecular1.
        EXPECT_EQ(value, unit) << samplers[unit];
        GLint bound = 0;
        glActiveTexture(GL_TEXTURE0 + unit);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<unsigned int>(bound), textures[unit].id);
    }
    // The loop moved the active unit, so unit 0 is restored before the error check.
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Inputs the game's own models never hold; they must still load whole and in bounds.
TEST_F(ModelTest, MeshWithoutNormalsGetsFaceNormalsAndPartnerWithoutNormalsToo) {
    ObjWriter obj;
    // A and B carry no vn lines.
    obj.object("A").triangle(0, 0);
    obj.object("B").triangle(0, 1);
    obj.object("C").triangle(0, 2, kRight);
    keyframePairing = true;

    Model model(dir_.write("flat.obj", obj.text()));

    ASSERT_EQ(model.meshes.size(), 2u);
    // The missing normals come from the winding: edges (1,0,0) and (0,1,0) cross to (0,0,1),
    // kFront, and B's computed normals also become A's next normals.
    EXPECT_EQ(model.meshes[0].data->normals, repeat(kFront, 3));
    EXPECT_EQ(model.meshes[0].data->nextPositions, ObjWriter::corners(0, 1));
    EXPECT_EQ(model.meshes[0].data->nextNormals, repeat(kFront, 3));
    EXPECT_EQ(model.meshes[1].data->normals, repeat(kFront, 3));
    EXPECT_EQ(model.meshes[1].data->nextNormals, repeat(kRight, 3));
}

TEST_F(ModelTest, DegenerateFaceWithoutNormalsPointsUp) {
    // Collinear corners give a zero cross product, and such a face gets kUp.
    dir_.write("line.obj", "v 0 0 0\nv 1 0 0\nv 2 0 0\nf 1 2 3\n");

    Model model(dir_.file("line.obj"));

    EXPECT_EQ(model.meshes.at(0).data->normals, repeat(kUp, 3));
}

TEST_F(ModelTest, MeshBeyondItsPartnersMeshesHoldsItsOwnPose) {
    dir_.write("two.mtl", "newmtl m1\nKd 1 1 1\nnewmtl m2\nKd 1 0 0\n");
    ObjWriter obj("two.mtl");
    // A holds two materials and so two meshes; B and C hold one each.
    obj.object("A").material("m1").triangle(0, 0, kFront).material("m2").triangle(5, 0, kUp);
    obj.object("B").triangle(0, 1, kRight);
    obj.object("C").triangle(0, 2, kFront);
    keyframePairing = true;

    Model model(dir_.write("short.obj", obj.text()));

    ASSERT_EQ(model.meshes.size(), 3u);
    // A's first mesh pairs with B's only mesh. A's second mesh has no counterpart in B, so it
    // repeats its own corners and kUp normals as its next pose. B still pairs with C, making three
    // meshes.
    EXPECT_EQ(model.meshes[0].data->nextPositions, ObjWriter::corners(0, 1));
    EXPECT_EQ(model.meshes[1].data->positions, ObjWriter::corners(5, 0));
    EXPECT_EQ(model.meshes[1].data->nextPositions, ObjWriter::corners(5, 0));
    EXPECT_EQ(model.meshes[1].data->nextNormals, repeat(kUp, 3));
    EXPECT_EQ(model.meshes[2].data->nextPositions, ObjWriter::corners(0, 2));
}

TEST_F(ModelTest, MeshWithMoreVerticesThanItsPartnerHoldsItsOwnPose) {
    ObjWriter obj;
    // A now has six vertices against B's three.
    obj.object("A").triangle(0, 0, kFront).triangle(5, 0, kFront);
    obj.object("B").triangle(0, 1, kRight);
    obj.object("C").triangle(0, 2, kUp);
    keyframePairing = true;

    const std::string path = dir_.write("small.obj", obj.text());
    testing::internal::CaptureStdout();
    Model model(path);

    // A pose cut short is as good as missing, and said so.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: Second keyframe pose missing at path: " + path + "\n");
    ASSERT_EQ(model.meshes.size(), 2u);
    const MeshData& a = *model.meshes[0].data;
    ASSERT_EQ(a.positions.size(), 6u);
    // A's next pose falls back to its own six positions and normals instead of B's three, while B
    // still pairs with C.
    EXPECT_EQ(a.nextPositions, a.positions);
    EXPECT_EQ(a.nextNormals, repeat(kFront, 6));
    EXPECT_EQ(model.meshes[1].data->nextNormals, repeat(kUp, 3));
}

TEST_F(ModelTest, FirstModelWithOnePoseIsDrawnStillAndSaysTheSecondIsMissing) {
    ObjWriter obj;
    obj.object("A").triangle(0, 0, kFront);
    std::string path = dir_.write("lone.obj", obj.text());
    keyframePairing = true;

    testing::internal::CaptureStdout();
    Model model(path);

    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: Second keyframe pose missing at path: " + path + "\n");
    // Even with no sibling to pair, the load turns the switch off.
    EXPECT_FALSE(keyframePairing);
    ASSERT_EQ(model.meshes.size(), 1u);
    const MeshData& a = *model.meshes[0].data;
    EXPECT_EQ(a.positions, ObjWriter::corners(0, 0));
    EXPECT_EQ(a.nextPositions, a.positions);
    EXPECT_EQ(a.nextNormals, repeat(kFront, 3));
}

// Materials that give a mesh no diffuse map: the mesh samples a light-grey stand-in, never the
// texture the previous draw left bound.
const char* const kFolder = "<a folder>";
// Half of a library, cut in the middle of a colour.
const char* const kCutLibrary = "newmtl m\nKa 1.0 1.0 1.0\nKd 0.2 0.";
const char kBinaryLibrary[] = "newmtl m\nKd \x01\x9c\xff\x00\x13 1 1\n";

struct PlainMaterialCase {
    const char* name;
    const char* mtlFile;      // written beside the model; nullptr: the library is missing
    const char* expectedOut;  // what loading writes; "%s" stands for the library's full path
};

void PrintTo(const PlainMaterialCase& c, std::ostream* os) {
    *os << c.name;
}

class PlainMaterialTest : public ModelTest,
                          public testing::WithParamInterface<PlainMaterialCase> {};

TEST_P(PlainMaterialTest, MeshIsDrawnLightGreyOverALeftoverBinding) {
    const PlainMaterialCase& c = GetParam();
    // Named unlike the model, so the importer's own guess (box.mtl) is not the library.
    if (c.mtlFile == kFolder) {
        std::filesystem::create_directories(dir_.file("paint.mtl"));
    } else if (c.mtlFile) {
        // Any other non-null text, the empty string included, is written as the library.
        dir_.write("paint.mtl", c.mtlFile);
    }
    ObjWriter obj("paint.mtl");
    obj.object("A").material("m").triangle(0, 0, kFront);
    obj.object("B").material("m").triangle(5, 0, kFront);
    std::string path = dir_.write("box.obj", obj.text());

    testing::internal::CaptureStdout();
    Model model(path);

    std::string expected = c.expectedOut;
    // The first %s becomes the library's full path in the temporary directory.
    size_t at = expected.find("%s");
    if (at != std::string::npos) {
        expected.replace(at, 2, dir_.file("paint.mtl"));
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
    ASSERT_EQ(model.meshes.size(), 2u);
    ASSERT_EQ(model.meshes[0].textures.size(), 1u);
    const Texture& plain = model.meshes[0].textures[0];
    EXPECT_EQ(plain.type, "textureDiffuse");
    // The grey texture is not a file texture, so texturesLoaded stays empty.
    EXPECT_TRUE(model.texturesLoaded.empty());
    // Made once per model: both meshes share it.
    ASSERT_EQ(model.meshes[1].textures.size(), 1u);
    EXPECT_EQ(model.meshes[1].textures[0].id, plain.id);

    Shader shader =
        makeShader(dir_, "plain",
                   "#version 430 core\nlayout (location = 0) in vec3 position;\n"
                   "void main() { gl_Position = vec4(position * 2.0 - 1.0, 1.0); }\n",
                   "#version 430 core\nout vec4 fragColor;\n"
                   "uniform sampler2D textureDiffuse1;\n"
                   "void main() { fragColor = texture(textureDiffuse1, vec2(0.5)); }\n");
    unsigned int green = 0;
    const unsigned char greenPixel[3] = {0, 255, 0};
    glGenTextures(1, &green);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, green);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, greenPixel);
    // The default minification filter expects mipmaps, and with only level 0 the texture would be
    // incomplete; NEAREST makes it sample as real green if the mesh leaves unit 0 alone.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    OffscreenTarget target(8, 8);
    shader.use();

    model.meshes[0].draw(shader);

    std::vector<unsigned char> image = target.pixels();
    // Pixel (1, 1) of the 8 x 8 target, at 4 bytes per pixel, lies inside the triangle, since its
    // centre maps to (-0.625, -0.625).
    const unsigned char* corner = &image[(1 * 8 + 1) * 4];
    // Equal channels between 180 and 254 mean light grey: neither the green leftover nor white.
    EXPECT_EQ(corner[0], corner[1]);
    EXPECT_EQ(corner[1], corner[2]);
    EXPECT_GE(corner[0], 180);
    EXPECT_LT(corner[0], 255);
    glDeleteTextures(1, &green);
}

INSTANTIATE_TEST_SUITE_P(
    Materials, PlainMaterialTest,
    testing::Values(PlainMaterialCase{"MissingLibrary", nullptr,
                                      "ERROR: Material library failed to load at path: %s\n"},
                    PlainMaterialCase{"NoDiffuseMap", "newmtl m\nKd 0.2 0.9 0.2\n", ""},
                    // A damaged library counts as missing: said, and the model plays on grey.
                    PlainMaterialCase{"EmptyLibrary", "",
                                      "ERROR: Material library failed to load at path: %s\n"},
                    PlainMaterialCase{"CutLibrary", kCutLibrary,
                                      "ERROR: Material library failed to load at path: %s\n"},
                    PlainMaterialCase{"BinaryLibrary", kBinaryLibrary,
                                      "ERROR: Material library failed to load at path: %s\n"},
                    // Cut between two statements: reads cleanly, but lacks the model's "m".
                    PlainMaterialCase{"LibraryWithoutTheModelsMaterial",
                                      "newmtl other\nKd 0.2 0.9 0.2\n",
                                      "ERROR: Material library failed to load at path: %s\n"},
                    PlainMaterialCase{"NoMaterialInLibrary", "# nothing here\n\n",
                                      "ERROR: Material library failed to load at path: %s\n"},
                    PlainMaterialCase{"FolderInPlaceOfLibrary", kFolder,
                                      "ERROR: Material library failed to load at path: %s\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Fatal loads run in a child process that builds its own context; the paths are relative so the
// child and the parent expect the same text.
class ModelDeathTest : public testing::Test {
protected:
    // Held as a member, so the directory change lasts for the test body and is undone when the
    // fixture is destroyed.
    ScopedChdir fixtures_{KELVARN_SOURCE_DIR "/tests/fixtures/render"};
};

struct FatalModelCase {
    const char* name;
    const char* path;      // relative to the fixtures
    const char* expected;  // the whole output
};

void PrintTo(const FatalModelCase& c, std::ostream* os) {
    *os << c.name;
}

class FatalModelTest : public ModelDeathTest, public testing::WithParamInterface<FatalModelCase> {};

TEST_P(FatalModelTest, EndsWithOneLineNamingTheFile) {
    const FatalModelCase& c = GetParam();
    EXPECT_EXIT(
        {
            stdoutToStderr();
            GlContext context;
            keyframePairing = false;
            Model model(c.path);
        },
        testing::ExitedWithCode(1), exactly(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FatalModelTest,
    testing::Values(
        FatalModelCase{"MissingTexture", "missing_texture/model.obj",
                       "ERROR: Texture failed to load at path: missing_texture/absent.png\n"},
        // crate.obj cut short: vertices, no face.
        FatalModelCase{"CutBeforeTheFaces", "no_triangles/cut.obj",
                       "ERROR: Model has no triangles at path: no_triangles/cut.obj\n"},
        FatalModelCase{"LinesOnly", "no_triangles/lines.obj",
                       "ERROR: Model has no triangles at path: no_triangles/lines.obj\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModelDeathTest, PathWithoutSlashLooksForTexturesUnderTheWholePath) {
    // Inside missing_texture the bare name model.obj becomes the whole directory, so the texture
    // is sought under model.obj/.
    ScopedChdir inside("missing_texture");
    EXPECT_EXIT(
        {
            stdoutToStderr();
            GlContext context;
            keyframePairing = false;
            Model model("model.obj");
        },
        testing::ExitedWithCode(1),
        exactly("ERROR: Texture failed to load at path: model.obj/absent.png\n"));
}

TEST_F(ModelDeathTest, UnreadableFileEndsWithTheImportersErrorAndItsPath) {
    Assimp::Importer importer;
    // The installed importer supplies its own message for the same missing file, so the expected
    // text follows its wording.
    ASSERT_EQ(importer.ReadFile("no_such_model.obj", 0), nullptr);
    std::string reason = importer.GetErrorString();
    ASSERT_FALSE(reason.empty());
    EXPECT_EXIT(
        {
            stdoutToStderr();
            GlContext context;
            Model model("no_such_model.obj");
        },
        testing::ExitedWithCode(1),
        exactly("ERROR: ERROR::ASSIMP:: " + reason +
                "\nERROR: Model failed to load at path: no_such_model.obj\n"));
}

}  // namespace
