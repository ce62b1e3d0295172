// Plays one scripted minute of the game in its real, shown window and reports how evenly the
// frames come: every frame is timed from its start to the end of its buffer swap, and the
// moments that do something for the first time (the first shot, the first raccoon gone, the
// physics view, the end of a game, a new game) are marked, so a hitch can be pinned to its cause.
// Game time advances a fixed 1/60 s a frame, so the game's course is the same in every run and
// only the wall-clock times differ.
//
// Usage, from a build folder beside ../assets: kelvarn_pacing [--csv FILE] [--finish-stages]
// Each frame's stages are timed too. By default the renderer finishes the drawing where the game
// lets it, at the swap, so a stage's time is what its calls cost the CPU thread;
// --finish-stages waits for the drawing after every stage (as BM_FrameStages does), which puts
// each stage's drawing in its own column but slows the frame a little.
// (without a display: xvfb-run -a -s "-screen 0 1280x1024x24" ./kelvarn_pacing)
// The software renderer keeps the code it compiled in Mesa's shader cache, so only a first launch
// shows the cost of compiling: MESA_SHADER_CACHE_DIR=$(mktemp -d) gives the run an empty cache.
// Without a sound card the game plays silently; ALSOFT_DRIVERS=null gives it a device that mixes
// and discards, so the sound's work is timed too.

#include "app/camera.h"
#include "app/frame_composition.h"
#include "app/frame_timer.h"
#include "app/settings.h"
#include "game/game_session.h"
#include "game/game_world.h"
#include "physics/controller.h"
#include "render/model.h"
#include "support/frame_timing.h"
#include "support/gl_context.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;  // seconds
constexpr int kFrames = 3600;               // one minute of game time
constexpr int kFirstSecond = 60;            // frames; start-up work still lands in them
constexpr float kTurnShare = 0.12f;   // of the remaining turn taken each frame: a person's ease-out
constexpr float kMaxTurnStep = 3.0f;  // degrees per frame, 180 degrees a second
constexpr float kArrived = 0.75f;     // world units from a walk's goal that count as there
constexpr float kCrateSlid = 0.01f;   // world units in a frame that count as a push

// Beside the first can, out of the way of the pack that comes to eat it: standing in their way
// would hold them off the can.
constexpr glm::vec3 kCanWatchSpot{-40.0f, 0.0f, -5.0f};
constexpr glm::vec3 kFirstCan{-45.0f, 1.0f, -15.0f};

// The steps of one frame, in order; "script" is this tool's own player and observations.
constexpr std::array<const char*, 10> kStageNames = {"script",    "clear", "street",  "update",
                                                     "objects",   "sky",   "outline", "text",
                                                     "interface", "swap"};
constexpr size_t kStageCount = kStageNames.size();

/// Milliseconds each stage of one frame took, wall and process CPU.
struct StageTimes {
    std::array<double, kStageCount> ms{};
    std::array<double, kStageCount> cpuMs{};
};

// Reads both clocks at the end of each stage; with `finishEach` the drawing is waited for first.
class StageClock {
public:
    explicit StageClock(bool finishEach) : finishEach_(finishEach) {}

    void start() {
        wall_ = wallMs();
        cpu_ = processCpuMs();
    }
    void lap(StageTimes& times, size_t stage, bool finish = false) {
        if (finishEach_ || finish) {
            glFinish();
        }
        const double wall = wallMs();
        const double cpu = processCpuMs();
        times.ms[stage] = wall - wall_;
        times.cpuMs[stage] = cpu - cpu_;
        wall_ = wall;
        cpu_ = cpu;
    }

private:
    bool finishEach_;
    double wall_ = 0.0;
    double cpu_ = 0.0;
};

enum class Action {
    Stand,     // keeps the last view
    Turn,      // turns to `yaw`, `pitch`
    Walk,      // W held while turning to `yaw`, `pitch`
    WalkTo,    // W held, steering to `point`, until there
    LookAt,    // turns to `point` until frame `frames` (an absolute frame)
    Aim,       // follows the nearest raccoon of pack `pack`
    Fire,      // the button held on the raccoon the aim ended on
    Key,       // one session key held for one frame, then released
    AwaitEnd,  // keeps the last view until the game has ended
};

enum class SessionKey { PhysicsView, Restart };

struct Step {
    Action action;
    int frames;  // most frames the step lasts (LookAt: the last frame)
    float yaw = 0.0f;
    float pitch = 0.0f;
    glm::vec3 point{0.0f};
    int pack = -1;  // the can the pack goes for, in the world's order; -1 any raccoon
    SessionKey key = SessionKey::PhysicsView;
};

Step stand(int frames) {
    return {Action::Stand, frames};
}
Step turn(int frames, float yaw, float pitch) {
    return {Action::Turn, frames, yaw, pitch};
}
Step walk(int frames, float yaw, float pitch) {
    return {Action::Walk, frames, yaw, pitch};
}
Step walkTo(int frames, glm::vec3 point) {
    return {Action::WalkTo, frames, 0.0f, 0.0f, point};
}
Step lookAtUntil(int lastFrame, glm::vec3 point) {
    return {Action::LookAt, lastFrame, 0.0f, 0.0f, point};
}
Step aim(int frames, int pack) {
    return {Action::Aim, frames, 0.0f, 0.0f, glm::vec3(0.0f), pack};
}
Step fire(int frames) {
    return {Action::Fire, frames};
}
Step press(SessionKey key) {
    Step step{Action::Key, 1};
    step.key = key;
    return step;
}
Step awaitEnd() {
    return {Action::AwaitEnd, kFrames};
}

// Frames are numbered from 1; a click holds the button for about a tenth of a second.
std::vector<Step> buildScript() {
    constexpr int kClick = 6;
    std::vector<Step> script = {
        stand(60),                 // the start view, as the game opens
        turn(50, 90.0f, -12.0f),   // round to the crate
        walk(150, 90.0f, -12.0f),  // into it, pushing it along
        turn(60, 0.0f, 0.0f),      // down the street, where the raccoons come from
        walk(240, 0.0f, 0.0f),
        aim(45, 1),  // the pack going for the second can, down the street
        fire(kClick),
        aim(40, 1),
        fire(kClick),
        aim(45, 0),  // one of the other pack, passing on the far side of the street
        fire(kClick),
        walkTo(600, kCanWatchSpot),  // back to the first can to see it eaten
        lookAtUntil(1379, kFirstCan),
        press(SessionKey::PhysicsView),
        lookAtUntil(1559, kFirstCan),
        press(SessionKey::PhysicsView),
        awaitEnd(),  // both cans eaten empty
        stand(120),  // the end message read
        press(SessionKey::Restart),
        stand(30),
        turn(60, 0.0f, 0.0f),
        walk(180, 0.0f, 0.0f),
        turn(60, 90.0f, -12.0f),
        walk(90, 90.0f, -12.0f),
        turn(60, 0.0f, 0.0f),
    };
    // The rest of the second game: the nearest raccoon, again and again, until the minute is up.
    for (int i = 0; i < 30; ++i) {
        script.push_back(aim(100, -1));
        script.push_back(fire(kClick));
    }
    return script;
}

// Degrees to add to `from` to face `to` the short way round.
float angleTo(float from, float to) {
    return std::remainder(to - from, 360.0f);
}

float easeTowards(float from, float to) {
    const float step = std::clamp(angleTo(from, to) * kTurnShare, -kMaxTurnStep, kMaxTurnStep);
    return from + step;
}

struct Look {
    float yaw;    // degrees
    float pitch;  // degrees
};

// The camera's angles that put `target` in the middle of the view from `eye`.
Look lookFrom(const glm::vec3& eye, const glm::vec3& target) {
    const glm::vec3 d = target - eye;
    const float across = std::sqrt(d.x * d.x + d.z * d.z);
    return {glm::degrees(std::atan2(d.z, d.x)), glm::degrees(std::atan2(d.y, across))};
}

glm::vec3 centreOf(const Raccoon& raccoon) {
    return glm::vec3(raccoon.controller->getPosition());
}

struct ScriptedControls {
    PlayerInput input;
    SessionKeys keys;
};

// Plays the steps one after another: sets the camera's angles as a person moving the mouse
// would, and gives the keys and the button held this frame.
class ScriptedPlayer {
public:
    explicit ScriptedPlayer(std::vector<Step> steps) : steps_(std::move(steps)) {}

    ScriptedControls next(int frame, const GameWorld& world, Camera& view) {
        while (index_ < steps_.size() && finished(steps_[index_], frame, world, view)) {
            ++index_;
            elapsed_ = 0;
        }
        ScriptedControls controls;
        if (index_ >= steps_.size()) {
            return controls;
        }
        const Step& step = steps_[index_];
        ++elapsed_;
        switch (step.action) {
            case Action::Stand:
            case Action::AwaitEnd:
                break;
            case Action::Turn:
                turnTo(view, {step.yaw, step.pitch});
                break;
            case Action::Walk:
                turnTo(view, {step.yaw, step.pitch});
                controls.input.forward = true;
                break;
            case Action::WalkTo:
                turnTo(view, {lookFrom(view.position, step.point).yaw, 0.0f});
                controls.input.forward = true;
                break;
            case Action::LookAt:
                turnTo(view, lookFrom(view.position, step.point));
                break;
            case Action::Aim:
                target_ = nearestRaccoon(world, view.position, step.pack);
                if (target_ != nullptr) {
                    turnTo(view, lookFrom(view.position, centreOf(*target_)));
                }
                break;
            case Action::Fire:
                // The last small correction is made at the click; a raccoon already gone leaves
                // the aim where it was.
                if (alive(world, target_)) {
                    const Look exact = lookFrom(view.position, centreOf(*target_));
                    setLook(view, exact);
                }
                controls.input.fire = true;
                break;
            case Action::Key:
                controls.keys.physicsView = step.key == SessionKey::PhysicsView;
                controls.keys.restart = step.key == SessionKey::Restart;
                break;
        }
        return controls;
    }

private:
    bool finished(const Step& step, int frame, const GameWorld& world, const Camera& view) const {
        switch (step.action) {
            case Action::LookAt:
                return frame > step.frames;
            case Action::AwaitEnd:
                return world.gameState != Playing || elapsed_ >= step.frames;
            case Action::WalkTo: {
                const glm::vec2 left(step.point.x - view.position.x,
                                     step.point.z - view.position.z);
                return glm::length(left) < kArrived || elapsed_ >= step.frames;
            }
            default:
                return elapsed_ >= step.frames;
        }
    }

    static void setLook(Camera& view, const Look& look) {
        view.yaw = look.yaw;
        view.pitch = std::clamp(look.pitch, -view.maxPitch, view.maxPitch);
        view.updateCameraVectors();
    }

    static void turnTo(Camera& view, const Look& look) {
        setLook(view, {easeTowards(view.yaw, look.yaw), easeTowards(view.pitch, look.pitch)});
    }

    static bool alive(const GameWorld& world, const Raccoon* raccoon) {
        return raccoon != nullptr && std::find(world.raccoons.begin(), world.raccoons.end(),
                                               raccoon) != world.raccoons.end();
    }

    static const Raccoon* nearestRaccoon(const GameWorld& world, const glm::vec3& eye, int pack) {
        const TrashCan* can = pack >= 0 && static_cast<size_t>(pack) < world.trashCans.size()
                                  ? world.trashCans[static_cast<size_t>(pack)]
                                  : nullptr;
        const Raccoon* nearest = nullptr;
        float best = 0.0f;
        for (const Raccoon* raccoon : world.raccoons) {
            if (can != nullptr && raccoon->target != can) {
                continue;
            }
            const float distance = glm::length(centreOf(*raccoon) - eye);
            if (nearest == nullptr || distance < best) {
                nearest = raccoon;
                best = distance;
            }
        }
        return nearest;
    }

    std::vector<Step> steps_;
    size_t index_ = 0;
    int elapsed_ = 0;
    const Raccoon* target_ = nullptr;
};

struct Event {
    std::string name;
    int frame = 0;  // 0: did not happen
};

// The marked moments, each at its first occurrence.
struct Events {
    Event firstShot{"first shot"};
    Event firstRemoval{"first raccoon removed"};
    Event cratePushed{"crate first moved"};
    Event firstEating{"first eating"};
    Event physicsViewOn{"F3 on"};
    Event physicsViewOff{"F3 off"};
    Event gameEnd{"game end"};
    Event playAgain{"play again"};
    Event secondShot{"game 2 first shot"};
    Event secondRemoval{"game 2 first removal"};
    Event secondEnd{"game 2 end"};

    std::vector<const Event*> all() const {
        return {&firstShot,     &firstRemoval,   &cratePushed, &firstEating,
                &physicsViewOn, &physicsViewOff, &gameEnd,     &playAgain,
                &secondShot,    &secondRemoval,  &secondEnd};
    }
};

void mark(Event& event, int frame, const char* outcome = nullptr) {
    if (event.frame == 0) {
        event.frame = frame;
        if (outcome != nullptr) {
            event.name += outcome;
        }
    }
}

// The world as it was before a frame, to see what the frame changed.
struct Before {
    size_t raccoons;
    int state;
    bool physicsView;
    glm::vec3 crate;
    float cansHp;
};

float cansHp(const GameWorld& world) {
    float hp = 0.0f;
    for (const TrashCan* can : world.trashCans) hp += static_cast<float>(can->hp);
    return hp;
}

Before observe(const FrameComposition& frame) {
    const GameWorld& world = *frame.gameWorld;
    const glm::vec3 crate = world.crates.empty() ? glm::vec3(0.0f) : world.crates[0]->position;
    return {world.raccoons.size(), world.gameState, frame.session->physicsView(), crate,
            cansHp(world)};
}

void markChanges(Events& events, const Before& before, const FrameComposition& frame,
                 const ScriptedControls& controls, int games, int frameNumber) {
    const GameWorld& world = *frame.gameWorld;
    const bool firstGame = games == 1;
    // A new game is the one change that refills the raccoons; it is not a removal.
    if (before.state != Playing && world.gameState == Playing) {
        mark(events.playAgain, frameNumber);
        return;
    }
    if (controls.input.fire && before.state == Playing) {
        mark(firstGame ? events.firstShot : events.secondShot, frameNumber);
    }
    if (world.raccoons.size() < before.raccoons) {
        mark(firstGame ? events.firstRemoval : events.secondRemoval, frameNumber);
    }
    // Sideways only: the crate settles onto the ground in the first frames.
    const glm::vec3 slid =
        world.crates.empty() ? glm::vec3(0.0f) : world.crates[0]->position - before.crate;
    if (firstGame && glm::length(glm::vec2(slid.x, slid.z)) > kCrateSlid) {
        mark(events.cratePushed, frameNumber);
    }
    if (firstGame && cansHp(world) < before.cansHp) {
        mark(events.firstEating, frameNumber);
    }
    if (!before.physicsView && frame.session->physicsView()) {
        mark(events.physicsViewOn, frameNumber);
    }
    if (before.physicsView && !frame.session->physicsView()) {
        mark(events.physicsViewOff, frameNumber);
    }
    if (before.state == Playing && world.gameState != Playing) {
        mark(firstGame ? events.gameEnd : events.secondEnd, frameNumber,
             world.gameState == Won ? " (won)" : " (lost)");
    }
}

// `ms` is indexed by frame number - 1.
int slowestFrame(const std::vector<double>& ms, int from) {
    int worst = from;
    for (int f = from; f <= static_cast<int>(ms.size()); ++f) {
        if (ms[static_cast<size_t>(f - 1)] > ms[static_cast<size_t>(worst - 1)]) {
            worst = f;
        }
    }
    return worst;
}

const Event* nearestEvent(const Events& events, int frame) {
    const Event* nearest = nullptr;
    for (const Event* event : events.all()) {
        if (event->frame == 0) {
            continue;
        }
        if (nearest == nullptr ||
            std::abs(event->frame - frame) < std::abs(nearest->frame - frame)) {
            nearest = event;
        }
    }
    return nearest;
}

std::string eventsAt(const Events& events, int frame) {
    std::string names;
    for (const Event* event : events.all()) {
        if (event->frame == frame) {
            names += (names.empty() ? "" : ";") + event->name;
        }
    }
    return names;
}

double at(const std::vector<double>& samples, int frame) {
    return samples[static_cast<size_t>(frame - 1)];
}

// The ten frames highest in `by`, with both times, the nearest event and the CPU time of each
// stage (wall time where `wallStages`).
void listSlowest(const char* title, const std::vector<double>& by, const std::vector<double>& ms,
                 const std::vector<double>& cpuMs, const std::vector<StageTimes>& stages,
                 bool wallStages, const Events& events) {
    const double median = quantile(ms, 0.5);
    const double cpuMedian = quantile(cpuMs, 0.5);
    std::vector<int> order(by.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i) + 1;
    std::stable_sort(order.begin(), order.end(),
                     [&by](int a, int b) { return at(by, a) > at(by, b); });
    std::printf(
        "\n%s: frame, ms (x median), cpu ms (x cpu median), nearest event (frames from it)\n",
        title);
    for (size_t i = 0; i < 10 && i < order.size(); ++i) {
        const int f = order[i];
        std::printf("  %5d  %8.2f (%5.2fx)  cpu %7.2f (%5.2fx)", f, at(ms, f), at(ms, f) / median,
                    at(cpuMs, f), at(cpuMs, f) / cpuMedian);
        if (const Event* event = nearestEvent(events, f)) {
            std::printf("  %s (%+d)", event->name.c_str(), f - event->frame);
        }
        std::printf("\n        %s:", wallStages ? "stages ms" : "stages cpu ms");
        const StageTimes& times = stages[static_cast<size_t>(f - 1)];
        for (size_t s = 0; s < kStageCount; ++s) {
            std::printf(" %s %.2f", kStageNames[s], wallStages ? times.ms[s] : times.cpuMs[s]);
        }
        std::printf("\n");
    }
}

// The median of each stage over all frames, for reading the slowest frames' stages against.
void listStageMedians(const std::vector<StageTimes>& stages) {
    std::printf("\nstage medians: ms / cpu ms\n ");
    for (size_t s = 0; s < kStageCount; ++s) {
        std::vector<double> ms;
        std::vector<double> cpuMs;
        for (const StageTimes& times : stages) {
            ms.push_back(times.ms[s]);
            cpuMs.push_back(times.cpuMs[s]);
        }
        std::printf(" %s %.2f/%.2f", kStageNames[s], quantile(ms, 0.5), quantile(cpuMs, 0.5));
    }
    std::printf("\n");
}

void report(const std::vector<double>& ms, const std::vector<double>& cpuMs,
            const std::vector<StageTimes>& stages, bool finishedStages, const Events& events,
            double startUpMs, int pausedFrames) {
    const double median = quantile(ms, 0.5);
    const double cpuMedian = quantile(cpuMs, 0.5);
    const int worst = slowestFrame(ms, 1);
    const int worstLater = slowestFrame(ms, kFirstSecond + 1);
    const int cpuWorst = slowestFrame(cpuMs, 1);
    const int cpuWorstLater = slowestFrame(cpuMs, kFirstSecond + 1);
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("start-up          %8.1f ms\n", startUpMs);
    std::printf("frames            %8zu\n", ms.size());
    // Wall time is what the player sees, and moves with the machine's other work; the process's
    // CPU time (all threads) is the work the program itself chose to do.
    std::printf(
        "                  %8s           %8s  (process CPU, all threads; LP_NUM_THREADS %s)\n",
        "wall", "cpu", threads != nullptr ? threads : "unset");
    const auto row = [&](const char* name, double wall, double cpu) {
        std::printf("%-17s %8.2f ms (%4.2fx) %8.2f ms (%4.2fx)\n", name, wall, wall / median, cpu,
                    cpu / cpuMedian);
    };
    row("median", median, cpuMedian);
    row("p95", quantile(ms, 0.95), quantile(cpuMs, 0.95));
    row("p99", quantile(ms, 0.99), quantile(cpuMs, 0.99));
    row("worst", at(ms, worst), at(cpuMs, cpuWorst));
    row("worst after 1 s", at(ms, worstLater), at(cpuMs, cpuWorstLater));
    std::printf("                  (worst: frames %d / %d; after 1 s: frames %d / %d of %d..%zu)\n",
                worst, cpuWorst, worstLater, cpuWorstLater, kFirstSecond + 1, ms.size());
    if (pausedFrames > 0) {
        std::printf("WARNING: the game was paused for %d frames (the window lost focus)\n",
                    pausedFrames);
    }

    std::printf("\nevents: frame, then ms (x median) and cpu ms of that frame and the next two\n");
    for (const Event* event : events.all()) {
        if (event->frame == 0) {
            std::printf("  %-28s did not happen\n", event->name.c_str());
            continue;
        }
        std::printf("  %-28s %5d", event->name.c_str(), event->frame);
        for (int f = event->frame; f < event->frame + 3 && f <= static_cast<int>(ms.size()); ++f) {
            std::printf("  %7.2f (%4.2fx) cpu %6.2f", at(ms, f), at(ms, f) / median, at(cpuMs, f));
        }
        std::printf("\n");
    }

    listStageMedians(stages);
    listSlowest("slowest frames", ms, ms, cpuMs, stages, finishedStages, events);
    // A busy machine stretches wall time at random; the process's CPU time shows the frames that
    // did more work.
    listSlowest("slowest frames by cpu", cpuMs, ms, cpuMs, stages, false, events);
}

bool writeCsv(const char* path, const std::vector<double>& ms, const std::vector<double>& cpuMs,
              const std::vector<StageTimes>& stages, const Events& events) {
    FILE* file = std::fopen(path, "w");
    if (file == nullptr) {
        return false;
    }
    std::fprintf(file, "frame,ms,cpu_ms");
    for (const char* name : kStageNames) std::fprintf(file, ",%s_ms,%s_cpu_ms", name, name);
    std::fprintf(file, ",event\n");
    for (size_t i = 0; i < ms.size(); ++i) {
        const int f = static_cast<int>(i) + 1;
        std::fprintf(file, "%d,%.3f,%.3f", f, ms[i], cpuMs[i]);
        for (size_t s = 0; s < kStageCount; ++s) {
            std::fprintf(file, ",%.3f,%.3f", stages[i].ms[s], stages[i].cpuMs[s]);
        }
        std::fprintf(file, ",%s\n", eventsAt(events, f).c_str());
    }
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* csvPath = nullptr;
    bool finishStages = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--csv") == 0 && i + 1 < argc) {
            csvPath = argv[++i];
        } else if (std::strcmp(argv[i], "--finish-stages") == 0) {
            finishStages = true;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--csv FILE] [--finish-stages] (run from a build folder "
                         "beside ../assets)\n",
                         argv[0]);
            return 2;
        }
    }

    settings = loadSettings();
    createCamera(settings);
    // The raccoon, loaded first, keeps its two poses (see model.h); the tests start so too.
    keyframePairing = true;
    const int width = static_cast<int>(settings.width);
    const int height = static_cast<int>(settings.height);
    GlContext gl(width, height, true, settings);
    GLFWwindow* window = gl.window();
    glEnable(GL_DEPTH_TEST);

    const double startUpBegin = wallMs();
    FrameComposition frame;
    frame.startUp(window);
    const double startUpMs = wallMs() - startUpBegin;
    std::printf("kelvarn_pacing: %d frames of %.4f s game time, %d x %d, %d samples\n", kFrames,
                static_cast<double>(kFrameTime), width, height, settings.samples);

    ScriptedPlayer player(buildScript());
    Events events;
    std::vector<double> ms;
    std::vector<double> cpuMs;
    std::vector<StageTimes> stages;
    ms.reserve(kFrames);
    cpuMs.reserve(kFrames);
    stages.reserve(kFrames);
    StageClock clock(finishStages);
    int games = 1;
    int pausedFrames = 0;

    for (int f = 1; f <= kFrames && !glfwWindowShouldClose(window); ++f) {
        const double wallStart = wallMs();
        const double cpuStart = processCpuMs();
        StageTimes times;
        clock.start();

        // Only the rules run on fixed time; the clock the interface and the raccoons' steps read
        // keeps going as in the game.
        deltaTime = kFrameTime;
        const ScriptedControls controls = player.next(f, *frame.gameWorld, *camera);
        const Before before = observe(frame);
        clock.lap(times, 0);

        frame.beginFrame();
        clock.lap(times, 1);
        frame.drawStreet();
        clock.lap(times, 2);
        frame.updateWorld(controls.input, controls.keys);
        clock.lap(times, 3);
        frame.drawWorld();
        clock.lap(times, 4);
        frame.drawSky();
        clock.lap(times, 5);
        frame.finishFrame(window);
        clock.lap(times, 6);
        frame.drawHud();
        clock.lap(times, 7);
        frame.drawInterface(window);
        clock.lap(times, 8);
        glfwSwapBuffers(window);
        clock.lap(times, 9, true);

        ms.push_back(wallMs() - wallStart);
        cpuMs.push_back(processCpuMs() - cpuStart);
        stages.push_back(times);
        markChanges(events, before, frame, controls, games, f);
        if (before.state != Playing && frame.gameWorld->gameState == Playing) {
            ++games;
        }
        pausedFrames += frame.session->paused() ? 1 : 0;
        glfwPollEvents();
    }

    report(ms, cpuMs, stages, finishStages, events, startUpMs, pausedFrames);
    int status = 0;
    if (csvPath != nullptr && !writeCsv(csvPath, ms, cpuMs, stages, events)) {
        std::fprintf(stderr, "could not write %s\n", csvPath);
        status = 1;
    }
    frame.releaseGraphics();
    frame.releaseWorld();
    return status;
}
