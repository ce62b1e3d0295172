/*
 * Benchmarks loading a model, drawing a line of text and updating particles, all sharing one
 * hidden GL context and one scratch folder for the whole run. writeGridModel writes a texture, a
 * material file and an OBJ grid into the scratch folder and returns the OBJ path, which
 * BM_ModelLoad then loads on every iteration. BM_TextLine writes its own shader sources into the
 * same folder. glFinish at the end of each iteration makes the timing include the GL work that the
 * loop queued.
 */
#include "render/model.h"
#include "render/particle_system.h"
#include "render/shader.h"
#include "render/text_renderer.h"
#include "support/gl_context.h"
#include "support/test_util.h"

#include <glad/gl.h>

#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One hidden window for the whole run; the benchmarks need a current context.
GlContext& context() {
    static GlContext instance;
    return instance;
}

// Lives until the process exits; writeGridModel and BM_TextLine both put their files here.
TempDir& scratch() {
    static TempDir dir;
    return dir;
}

// A textured, normal-mapped grid of `cells` x `cells` quads: 2 * cells^2 triangles, one vertex
// per corner of every face, as the exporter of the game's models writes them.
std::string writeGridModel(int cells) {
    TempDir& dir = scratch();
    // A plain grey 64 x 64 RGB image: every byte is 180, and each row is 64 * 3 = 192 bytes.
    std::vector<unsigned char> pixels(64 * 64 * 3, 180);
    stbi_write_png(dir.file("grid.png").c_str(), 64, 64, 3, pixels.data(), 64 * 3);
    dir.write("grid.mtl", "newmtl ground\nKd 1 1 1\nmap_Kd grid.png\nmap_Ks grid.png\n");

    std::ostringstream obj;
    obj << "mtllib grid.mtl\no Grid\n";
    // (cells + 1)^2 corners, each with a texture coordinate in [0, 1]; for cells = 45 that is 46 *
    // 46 = 2116 vertices.
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            obj << "v " << x << " 0 " << z << "\nvt " << static_cast<float>(x) / cells << " "
                << static_cast<float>(z) / cells << "\n";
        }
    }
    obj << "vn 0 1 0\nusemtl ground\n";
    // OBJ indices start at 1, so corner(0, 0) is 1 and corner(cells, cells) is (cells + 1)^2.
    auto corner = [cells](int x, int z) { return z * (cells + 1) + x + 1; };
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            int a = corner(x, z);
            int b = corner(x + 1, z);
            int c = corner(x + 1, z + 1);
            int d = corner(x, z + 1);
            // Each quad a-b-c-d is split along its a-c diagonal into two triangles. Position and
            // texture index are equal, and the normal index is always 1, the single "vn" line.
            obj << "f " << a << "/" << a << "/1 " << d << "/" << d << "/1 " << c << "/" << c
                << "/1\n";
            obj << "f " << a << "/" << a << "/1 " << c << "/" << c << "/1 " << b << "/" << b
                << "/1\n";
        }
    }
    return dir.write("grid.obj", obj.str());
}

void BM_ModelLoad(benchmark::State& state) {
    context();
    // Texture rows are read without the default 4-byte row padding, so RGB images whose row length
    // is not a multiple of 4 upload correctly.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int cells = static_cast<int>(state.range(0));
    std::string path = writeGridModel(cells);
    for (auto _ : state) {
        // Reset before every load, because this global is also set to true by the game benchmarks
        // in the same run.
        keyframePairing = false;
        Model model(path);
        benchmark::DoNotOptimize(model.meshes.data());
        glFinish();
    }
    // For the registered argument of 45 this is 2 * 45 * 45 = 4050 triangles.
    state.counters["triangles"] = 2.0 * cells * cells;
}
BENCHMARK(BM_ModelLoad)->Arg(45)->Unit(benchmark::kMillisecond);

void BM_TextLine(benchmark::State& state) {
    context();
    TempDir& dir = scratch();
    std::string vertex = dir.write("text.vert",
                                   "#version 430 core\nlayout (location = 0) in vec4 vertex;\n"
                                   "out vec2 uv;\nuniform mat4 projection;\n"
                                   "void main() { gl_Position = projection * vec4(vertex.xy, 0, 1);"
                                   " uv = vertex.zw; }\n");
    std::string fragment = dir.write("text.frag",
                                     "#version 430 core\nin vec2 uv;\nout vec4 fragColor;\n"
                                     "uniform sampler2D glyph;\nuniform vec3 textColor;\n"
                                     "void main() { fragColor = vec4(textColor,"
                                     " texture(glyph, uv).r); }\n");
    Shader shader(vertex.c_str(), fragment.c_str());
    TextRenderer text(shader, 800, 600, KELVARN_SOURCE_DIR "/assets/fonts/arial.ttf");
    const std::string line = "HP: 200 Trashman! xy";  // 20 characters
    for (auto _ : state) {
        text.renderText(line, 25.0f, 25.0f, 1.0f, glm::vec3(0.5f, 0.8f, 0.2f));
        glFinish();
    }
    // Counts characters, 20 per iteration, so the report gives a per-character rate.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_TextLine)->Unit(benchmark::kMicrosecond);

// Argument 0: a 60 Hz frame step, the game's steady state (about 120 living particles).
// Argument 1: a zero step, which keeps all 300 alive and every spawn searching the full pool.
void BM_ParticleUpdate(benchmark::State& state) {
    context();
    ParticleSystem particles(0);
    // Argument 0 gives a step of 1/60 s, argument 1 a step of zero.
    float dt = state.range(0) == 0 ? 1.0f / 60.0f : 0.0f;
    // Timing starts only after 200 untimed updates, so the pool has reached the state described
    // above.
    for (int warmUp = 0; warmUp < 200; ++warmUp) {
        particles.update(dt, glm::vec3(1.0f, 0.0f, 2.0f));
    }
    for (auto _ : state) {
        particles.update(dt, glm::vec3(1.0f, 0.0f, 2.0f));
        benchmark::DoNotOptimize(particles.pool.data());
    }
    int alive = 0;
    // A particle counts as alive while its life is above zero.
    for (const Particle& p : particles.pool) {
        alive += p.life > 0.0f ? 1 : 0;
    }
    state.counters["alive"] = alive;
}
BENCHMARK(BM_ParticleUpdate)->Arg(0)->Arg(1);

}  // namespace
