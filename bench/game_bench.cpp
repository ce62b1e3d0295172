#include "app/camera.h"
#include "app/frame_composition.h"
#include "app/frame_limiter.h"
#include "app/frame_timer.h"
#include "app/settings.h"
#include "game/game_world.h"
#include "render/model.h"
#include "render/shader.h"
#include "support/frame_timing.h"
#include "support/game_folder.h"
#include "support/gl_context.h"
#include "support/test_util.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;  // seconds
constexpr int kWarmUpFrames = 5;

// A shown window opened with the game's hints: `samples` per pixel (4 as the game has them by
// default), the game's default 800 x 600 unless given. One per size and sample count for the
// whole run.
GlContext& context(int samples = Settings{}.samples, int width = 800, int height = 600) {
    static std::map<std::tuple<int, int, int>, std::unique_ptr<GlContext>> windows;
    std::unique_ptr<GlContext>& window = windows[{samples, width, height}];
    if (!window) {
        Settings settings;
        settings.samples = samples;
        window = std::make_unique<GlContext>(width, height, true, settings);
    }
    glfwMakeContextCurrent(window->window());
    return *window;
}

// The game's folder and a fresh camera, as at the start of the game.
class GameStart {
public:
    GameStart() {
        createCamera(Settings{});
        keyframePairing = true;
    }
    ~GameStart() {
        delete camera;
        camera = nullptr;
    }
    GameStart(const GameStart&) = delete;
    GameStart& operator=(const GameStart&) = delete;

private:
    GameFolder folder_;
};

void reportQuantiles(benchmark::State& state, const std::string& name,
                     const std::vector<double>& ms) {
    state.counters[name + "_median_ms"] = quantile(ms, 0.5);
    state.counters[name + "_p99_ms"] = quantile(ms, 0.99);
}

// Raccoons beyond the level's fourteen, for seeing how cost grows with their number: a grid of
// small ones past the far end of the street (off screen from the start position), every other
// one going for each can, spaced so that no two boxes start inside each other.
void addRaccoons(GameWorld& world, int total) {
    const Model& model = world.raccoons.front()->model;
    const Raccoon& level = *world.raccoons.front();
    constexpr int kColumns = 40;
    constexpr float kSpacing = 2.5f;  // world units
    for (int i = static_cast<int>(world.raccoons.size()); i < total; ++i) {
        const glm::vec3 position{62.0f + kSpacing * static_cast<float>(i / kColumns), 0.0f,
                                 -50.0f + kSpacing * static_cast<float>(i % kColumns)};
        world.raccoons.push_back(new Raccoon(
            world.physics, position, glm::vec3(0.02f), model, level.celShader, level.edgeShader,
            level.animationShader, 25, world.trashCans[static_cast<size_t>(i % 2)]));
    }
}

// The CPU time of one idle frame of the game's rules: no key held, the raccoons walking; with the
// level's 14 raccoons and with 10 and 100 times as many.
void BM_GameUpdate(benchmark::State& state) {
    GlContext& gl = context();
    GameStart start;
    Shader cel("../assets/shaders/celShader.vert", "../assets/shaders/celShader.frag");
    Shader edge("../assets/shaders/edgeDetectionShader.vert",
                "../assets/shaders/edgeDetectionShader.frag");
    Shader animation("../assets/shaders/animationShader.vert", "../assets/shaders/celShader.frag");
    Shader particle("../assets/shaders/particleShader.vert",
                    "../assets/shaders/particleShader.frag");
    auto world = std::make_unique<GameWorld>(gl.window(), camera, nullptr);
    world->init(cel.id, edge.id, animation.id, particle.id);
    addRaccoons(*world, static_cast<int>(state.range(0)));

    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const double start = threadCpuMs();
        world->update(kFrameTime, PlayerInput{});
        ms.push_back(threadCpuMs() - start);
    }
    reportQuantiles(state, "update", ms);
    state.counters["raccoons"] = static_cast<double>(world->raccoons.size());
}
BENCHMARK(BM_GameUpdate)
    ->Arg(14)
    ->Arg(140)
    ->Arg(1400)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

// A whole frame as the game draws it (street, update, objects, text, sky, outlined final pass,
// swap) against a bare frame of the same pipeline (clear the off-screen target, final pass,
// swap), one of each per iteration so both see the same machine load. Wall time up to glFinish
// after the swap: the software renderer draws on its own threads, and the swap resolves the
// window's samples. whole_over_bare_cpu compares the process's CPU time, all threads included,
// which a busy machine disturbs much less than wall time. Arguments: raccoons, window samples.
void BM_WholeFrameAgainstBare(benchmark::State& state) {
    GlContext& gl = context(static_cast<int>(state.range(1)));
    GameStart start;
    FrameComposition frame;
    frame.startUp(gl.window());
    addRaccoons(*frame.gameWorld, static_cast<int>(state.range(0)));
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(gl.window(), &width, &height);

    auto wholeFrame = [&] {
        deltaTime = kFrameTime;
        frame.renderFrame(gl.window());
        glfwSwapBuffers(gl.window());
        glFinish();
    };
    auto bareFrame = [&] {
        frame.postProcess.beginFirstPass();
        frame.postProcess.finalPass(frame.edgeShader, frame.upscaleShader, width, height);
        glfwSwapBuffers(gl.window());
        glFinish();
    };
    // The first draws compile the software renderer's shader variants.
    for (int i = 0; i < kWarmUpFrames; ++i) {
        wholeFrame();
        bareFrame();
    }

    std::vector<double> whole;
    std::vector<double> bare;
    std::vector<double> wholeCpu;
    std::vector<double> bareCpu;
    whole.reserve(static_cast<size_t>(state.max_iterations));
    bare.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const double start = wallMs();
        const double cpuStart = processCpuMs();
        wholeFrame();
        const double middle = wallMs();
        const double cpuMiddle = processCpuMs();
        bareFrame();
        const double end = wallMs();
        whole.push_back(middle - start);
        bare.push_back(end - middle);
        wholeCpu.push_back(cpuMiddle - cpuStart);
        bareCpu.push_back(processCpuMs() - cpuMiddle);
        state.SetIterationTime((middle - start) * 1e-3);
    }
    const double bareCpuMedian = quantile(bareCpu, 0.5);
    state.counters["whole_over_bare_cpu"] =
        bareCpuMedian > 0.0 ? quantile(wholeCpu, 0.5) / bareCpuMedian : 0.0;
    state.counters["raccoons"] = static_cast<double>(frame.gameWorld->raccoons.size());
    state.counters["samples"] = static_cast<double>(state.range(1));
    reportQuantiles(state, "whole", whole);
    reportQuantiles(state, "bare", bare);
    const double bareMedian = quantile(bare, 0.5);
    state.counters["whole_over_bare"] = bareMedian > 0.0 ? quantile(whole, 0.5) / bareMedian : 0.0;

    frame.releaseGraphics();
    frame.releaseWorld();
}
BENCHMARK(BM_WholeFrameAgainstBare)
    ->Args({14, 4})
    ->Args({140, 4})
    ->Args({1400, 4})
    ->Args({14, 0})
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Where a whole frame's time goes: each step of the frame in turn, with glFinish after it so the
// software renderer's threads have drawn it before the clock is read. glFinish stalls the
// pipeline, so the stages add up to a little more than a whole frame. Argument 0 is the idle
// start view (no raccoon on screen); 1 looks at the first pack from close by, all seven in view
// (7 to 12 units away, walking closer); 2 looks at it from down the street, 40 units away at the
// start and about 30 at the end. The second argument is the window's samples per pixel; the
// third 1 for raccoons drawn as the game draws them, light beyond their distance, 0 for every
// raccoon in full. The fourth and fifth are the window's size, the sixth the render scale in
// percent.
void BM_FrameStages(benchmark::State& state) {
    const int width = static_cast<int>(state.range(3));
    const int height = static_cast<int>(state.range(4));
    GlContext& gl = context(static_cast<int>(state.range(1)), width, height);
    GameStart start;
    settings = Settings{};
    settings.width = static_cast<unsigned int>(width);
    settings.height = static_cast<unsigned int>(height);
    settings.renderScale = static_cast<float>(state.range(5)) / 100.0f;
    FrameComposition frame;
    frame.startUp(gl.window());
    if (state.range(0) == 1) {
        camera->position = glm::vec3(21.0f, 3.0f, -17.0f);
        camera->yaw = 0.0f;
        camera->pitch = -12.0f;
        camera->updateCameraVectors();
    } else if (state.range(0) == 2) {
        camera->position = glm::vec3(-10.0f, 3.0f, -16.5f);
        camera->yaw = 0.0f;
        camera->pitch = -3.0f;
        camera->updateCameraVectors();
    }
    if (state.range(2) == 0) {
        for (Raccoon* raccoon : frame.gameWorld->raccoons) raccoon->distantModel = nullptr;
    }

    struct Stage {
        const char* name;
        std::function<void()> run;
        std::vector<double> ms;
        std::vector<double> cpuMs;
    };
    std::vector<Stage> stages = {
        {"clear", [&] { frame.beginFrame(); }, {}, {}},
        {"street", [&] { frame.drawStreet(); }, {}, {}},
        {"update", [&] { frame.updateWorld(); }, {}, {}},
        {"objects", [&] { frame.drawWorld(); }, {}, {}},
        {"sky", [&] { frame.drawSky(); }, {}, {}},
        {"outline", [&] { frame.finishFrame(gl.window()); }, {}, {}},
        {"text", [&] { frame.drawHud(); }, {}, {}},
        {"interface", [&] { frame.drawInterface(gl.window()); }, {}, {}},
        {"swap", [&] { glfwSwapBuffers(gl.window()); }, {}, {}},
    };
    auto runFrame = [&](bool record) {
        deltaTime = kFrameTime;
        for (Stage& stage : stages) {
            const double start = wallMs();
            const double cpuStart = processCpuMs();
            stage.run();
            glFinish();
            if (record) {
                stage.ms.push_back(wallMs() - start);
                stage.cpuMs.push_back(processCpuMs() - cpuStart);
            }
        }
    };
    for (int i = 0; i < kWarmUpFrames; ++i) runFrame(false);
    for (auto _ : state) {
        const double start = wallMs();
        runFrame(true);
        state.SetIterationTime((wallMs() - start) * 1e-3);
    }
    for (const Stage& stage : stages) {
        state.counters[std::string(stage.name) + "_ms"] = quantile(stage.ms, 0.5);
        state.counters[std::string(stage.name) + "_cpu_ms"] = quantile(stage.cpuMs, 0.5);
    }

    frame.releaseGraphics();
    frame.releaseWorld();
    settings = Settings{};
}
BENCHMARK(BM_FrameStages)
    ->Args({0, 4, 1, 800, 600, 100})
    ->Args({1, 4, 1, 800, 600, 100})
    ->Args({1, 4, 0, 800, 600, 100})
    ->Args({2, 4, 1, 800, 600, 100})
    ->Args({2, 4, 0, 800, 600, 100})
    ->Args({0, 0, 1, 800, 600, 100})
    ->Args({0, 4, 1, 1920, 1080, 50})
    ->Args({0, 0, 1, 1920, 1080, 50})
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The game's own loop on the idle start view (frame, swap, the limiter, the event poll), with the
// frame cap of the first argument (0: none): the frames a second the player gets, and the
// process's CPU time per frame (all threads), which a limiter that spins instead of sleeping would
// raise. The other arguments are the window's size and the render scale in percent: at 800 x 600
// the frames here take longer than a 30 fps cap allows, so it never waits; at 320 x 240 and half
// scale they are quick enough for it to hold them back.
void BM_FrameCap(benchmark::State& state) {
    GlContext& gl = context(Settings{}.samples, static_cast<int>(state.range(1)),
                            static_cast<int>(state.range(2)));
    GameStart start;
    settings = Settings{};
    settings.width = static_cast<unsigned int>(state.range(1));
    settings.height = static_cast<unsigned int>(state.range(2));
    settings.renderScale = static_cast<float>(state.range(3)) / 100.0f;
    FrameComposition frame;
    frame.startUp(gl.window());
    FrameLimiter limiter(static_cast<int>(state.range(0)));
    auto loopOnce = [&] {
        updateDeltaTime();
        frame.renderFrame(gl.window());
        glfwSwapBuffers(gl.window());
        limiter.wait();
        glfwPollEvents();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) loopOnce();

    const double wallStart = wallMs();
    const double cpuStart = processCpuMs();
    double waited = 0.0;
    for (auto _ : state) {
        loopOnce();
        waited += limiter.lastWait();
    }
    const double frames = static_cast<double>(state.iterations());
    const double wall = wallMs() - wallStart;
    state.counters["fps"] = wall > 0.0 ? frames * 1e3 / wall : 0.0;
    state.counters["cpu_ms_per_frame"] = (processCpuMs() - cpuStart) / frames;
    state.counters["waited_ms_per_frame"] = waited * 1e3 / frames;

    frame.releaseGraphics();
    frame.releaseWorld();
    settings = Settings{};
}
BENCHMARK(BM_FrameCap)
    ->Args({0, 800, 600, 100})
    ->Args({30, 800, 600, 100})
    ->Args({0, 320, 240, 50})
    ->Args({30, 320, 240, 50})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

// A whole frame with its swap (to glFinish) in a 1920 x 1080 window at render scale 0.5, against
// one in the game's 800 x 600 window at full scale, the same view of the same idle game; one of
// each per iteration so both see the same machine load. The two pictures hold about as many
// pixels (518,400 and 480,000), so what the larger window adds is its own pixels: stretching the
// picture over them, the text, and the swap. Argument: the windows' samples per pixel. Run it on a
// display at least 1920 x 1080 large, so the whole window is shown and swapped:
// xvfb-run -a -s "-screen 0 1920x1200x24" ./kelvarn_bench --benchmark_filter=BM_RenderScale
void BM_RenderScale(benchmark::State& state) {
    const int samples = static_cast<int>(state.range(0));
    GameStart start;
    settings = Settings{};
    settings.audioEnabled = false;
    struct Window {
        GlContext* gl;
        float scale;
        FrameComposition frame;
        std::vector<double> ms;
        std::vector<double> cpuMs;
    };
    Window large{&context(samples, 1920, 1080), 0.5f, {}, {}, {}};
    Window small{&context(samples, 800, 600), 1.0f, {}, {}, {}};
    for (Window* w : {&large, &small}) {
        glfwMakeContextCurrent(w->gl->window());
        int width = 0;
        int height = 0;
        glfwGetFramebufferSize(w->gl->window(), &width, &height);
        settings.width = static_cast<unsigned int>(width);
        settings.height = static_cast<unsigned int>(height);
        w->frame.startUp(w->gl->window());
    }
    // Both draw the same view of a game standing still, as the start card holds it.
    auto draw = [&](Window& w, bool record) {
        glfwMakeContextCurrent(w.gl->window());
        settings.renderScale = w.scale;
        const double start = wallMs();
        const double cpuStart = processCpuMs();
        deltaTime = 0.0f;
        w.frame.renderFrame(w.gl->window());
        glfwSwapBuffers(w.gl->window());
        glFinish();
        if (record) {
            w.ms.push_back(wallMs() - start);
            w.cpuMs.push_back(processCpuMs() - cpuStart);
        }
        return wallMs() - start;
    };
    for (int i = 0; i < kWarmUpFrames; ++i) {
        draw(large, false);
        draw(small, false);
    }
    for (auto _ : state) {
        state.SetIterationTime(draw(large, true) * 1e-3);
        draw(small, true);
    }
    const auto ratio = [](const std::vector<double>& a, const std::vector<double>& b) {
        const double median = quantile(b, 0.5);
        return median > 0.0 ? quantile(a, 0.5) / median : 0.0;
    };
    state.counters["large_ms"] = quantile(large.ms, 0.5);
    state.counters["small_ms"] = quantile(small.ms, 0.5);
    state.counters["large_cpu_ms"] = quantile(large.cpuMs, 0.5);
    state.counters["small_cpu_ms"] = quantile(small.cpuMs, 0.5);
    state.counters["large_over_small"] = ratio(large.ms, small.ms);
    state.counters["large_over_small_cpu"] = ratio(large.cpuMs, small.cpuMs);
    state.counters["samples"] = samples;

    for (Window* w : {&large, &small}) {
        glfwMakeContextCurrent(w->gl->window());
        w->frame.releaseGraphics();
        w->frame.releaseWorld();
    }
    settings = Settings{};
}
BENCHMARK(BM_RenderScale)
    ->Arg(4)
    ->Arg(0)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
