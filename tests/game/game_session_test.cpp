// Play again and pause, on the real level: a game lost and started again must be the game
// `init` built, and a paused game must not move at all, nor catch up afterwards.

#include "game/game_session.h"

#include "app/frame_timer.h"
#include "game_fixture.h"
#include "input/input_system.h"
#include "input/key_press.h"
#include "physics/bullet_glm.h"
#include "physics/controller.h"
#include "physics/controller_manager.h"
#include "physics/physics.h"
#include "render/particle_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One frame at 60 frames a second; every update in these tests advances the world by exactly this
// much, so frame counts convert to seconds by dividing by 60.
constexpr float kFrame = 1.0f / 60.0f;

// What a game is made of, as far as a player could tell two games apart.
struct WorldState {
    std::vector<glm::vec3> raccoonPositions;
    std::vector<glm::vec3> raccoonScales;
    std::vector<float> raccoonPoses;
    std::vector<int> raccoonTargets;  // index of the can each walks for
    // Filling this in a fixed order lets one vector comparison cover every hit point without
    // needing to know how many of each kind there are.
    std::vector<int> hitPoints;       // raccoons, then cans, then crates
    std::vector<glm::vec3> canPositions;
    std::vector<glm::vec3> cratePositions;
    std::vector<glm::vec3> crateBodies;
    glm::dvec3 player{0.0};
    float verticalSpeed = 0.0f;
    glm::vec3 eye{0.0f};
    glm::vec3 front{0.0f};
    float yaw = 0.0f;
    float pitch = 0.0f;
    int gameState = -1;
    float totalHp = -1.0f;
    float accumulator = -1.0f;
    int liveParticles = -1;
    // Copied from the process-wide lastUsedParticle, which the world does not own, so it is
    // checked separately from the world's particles.
    unsigned int particleSlot = 0;
    // Counts read from the Bullet scene and the controller manager, so a restart that leaves an
    // old body or controller behind changes them even when every visible position matches.
    int physicsObjects = 0;
    int controllers = 0;
};

// A dead particle keeps its slot in the pool, so the pool's size says nothing; only entries whose
// life is still above zero are counted.
int liveParticles(const ParticleSystem* system) {
    int live = 0;
    for (const Particle& particle : system->pool) live += particle.life > 0.0f ? 1 : 0;
    return live;
}

// Snapshot of everything two games could differ in, read straight from the world, its camera, its
// physics and the process-wide particle globals.
WorldState stateOf(const GameWorld& world) {
    WorldState s;
    for (const Raccoon* raccoon : world.raccoons) {
        s.raccoonPositions.push_back(raccoon->position);
        s.raccoonScales.push_back(raccoon->scale);
        s.raccoonPoses.push_back(raccoon->pose());
        // Only two cans are told apart: any target that is not can 0 is recorded as 1.
        s.raccoonTargets.push_back(raccoon->target == world.trashCans[0] ? 0 : 1);
        s.hitPoints.push_back(raccoon->hp);
    }
    for (const TrashCan* can : world.trashCans) {
        s.canPositions.push_back(can->position);
        s.hitPoints.push_back(can->hp);
    }
    for (const Crate* crate : world.crates) {
        s.cratePositions.push_back(crate->position);
        // The rigid body's own origin as well as the crate's recorded position, so a crate whose
        // body was moved but whose position field was not still shows up.
        s.crateBodies.push_back(toGlm(crate->actor->getWorldTransform().getOrigin()));
        s.hitPoints.push_back(crate->hp);
    }
    s.player = world.player->controller->getPosition();
    s.verticalSpeed = world.player->verticalSpeed;
    s.eye = world.camera->position;
    s.front = world.camera->front;
    s.yaw = world.camera->yaw;
    s.pitch = world.camera->pitch;
    s.gameState = world.gameState;
    s.totalHp = world.totalHp;
    s.accumulator = world.accumulator;
    // The world's own particle system plus the global particles2, which outlives any one world and
    // must be emptied by a restart too.
    s.liveParticles = liveParticles(world.particles) + liveParticles(particles2);
    s.particleSlot = lastUsedParticle;
    s.physicsObjects = world.physics->scene->getNumCollisionObjects();
    s.controllers = world.physics->controllerManager->getNbControllers();
    return s;
}

// Exact equality with no tolerance: a restarted or paused world must reproduce the same floats,
// not nearly the same. EXPECT rather than ASSERT so every differing field is reported in one run.
void expectSame(const WorldState& a, const WorldState& b) {
    EXPECT_EQ(a.raccoonPositions, b.raccoonPositions);
    EXPECT_EQ(a.raccoonScales, b.raccoonScales);
    EXPECT_EQ(a.raccoonPoses, b.raccoonPoses);
    EXPECT_EQ(a.raccoonTargets, b.raccoonTargets);
    EXPECT_EQ(a.hitPoints, b.hitPoints);
    EXPECT_EQ(a.canPositions, b.canPositions);
    EXPECT_EQ(a.cratePositions, b.cratePositions);
    EXPECT_EQ(a.crateBodies, b.crateBodies);
    EXPECT_EQ(a.player, b.player);
    EXPECT_EQ(a.verticalSpeed, b.verticalSpeed);
    EXPECT_EQ(a.eye, b.eye);
    EXPECT_EQ(a.front, b.front);
    EXPECT_EQ(a.yaw, b.yaw);
    EXPECT_EQ(a.pitch, b.pitch);
    EXPECT_EQ(a.gameState, b.gameState);
    EXPECT_EQ(a.totalHp, b.totalHp);
    EXPECT_EQ(a.accumulator, b.accumulator);
    EXPECT_EQ(a.liveParticles, b.liveParticles);
    EXPECT_EQ(a.particleSlot, b.particleSlot);
    EXPECT_EQ(a.physicsObjects, b.physicsObjects);
    EXPECT_EQ(a.controllers, b.controllers);
}

// Keys as seen down at this frame's poll, with no presses reported between frames; a key held over
// several calls tests that only its first frame acts.
SessionKeys pressing(bool pause, bool restart, bool physicsView = false) {
    SessionKeys keys;
    keys.pause = pause;
    keys.restart = restart;
    keys.physicsView = physicsView;
    return keys;
}

// Nothing held and nothing reported; a frame of this after a held key counts as letting it go.
const SessionKeys kNoKeys{};

// Presses reported between the last frame and this one, each key up again by now.
SessionKeys tapped(int pause, int restart = 0, int physicsView = 0) {
    SessionKeys keys;
    keys.pausePresses = pause;
    keys.restartPresses = restart;
    keys.physicsViewPresses = physicsView;
    return keys;
}

// P down at this frame's poll, with the presses reported since the last frame.
SessionKeys holdingPause(int reported) {
    SessionKeys keys;
    keys.pause = true;
    keys.pausePresses = reported;
    return keys;
}

// Frames whose reported taps of one key add up to `taps`, one to six of them a frame.
std::vector<int> tapsSpread(int taps) {
    std::vector<int> frames;
    for (int frame = 0; taps > 0; ++frame) {
        const int now = std::min(taps, 1 + frame % 6);
        frames.push_back(now);
        taps -= now;
    }
    return frames;
}

// GLFW's events for `taps` taps of `key`, each pressed, repeated `repeats` times, then released.
void sendTaps(GLFWwindow* window, int key, int taps, int repeats = 0) {
    for (int tap = 0; tap < taps; ++tap) {
        keyPressCallback(window, key, 0, GLFW_PRESS, 0);
        for (int r = 0; r < repeats; ++r) keyPressCallback(window, key, 0, GLFW_REPEAT, 0);
        keyPressCallback(window, key, 0, GLFW_RELEASE, 0);
    }
}

// Sessions built in these tests drive the fixture's world in place; the world's restart replaces
// its contents rather than the world object itself.
class GameSessionTest : public GameFixture {
protected:
    // Plays a while with everything moving: the player walks and turns, shoots a raccoon, the
    // crate is pushed, particles rise; then the cans are emptied and the game is lost.
    void playAndLose(GameSession& session) {
        PlayerInput walk;
        walk.forward = true;
        walk.right = true;
        // A second and a half of walking forward and right, long enough that the player, raccoons
        // and particles have all moved from where init put them.
        for (int frame = 0; frame < 90; ++frame) session.update(kFrame, walk, kNoKeys);
        camera->yaw += 30.0f;
        camera->pitch -= 10.0f;
        // The turn has to go through updateCameraVectors so yaw, pitch and front all differ from
        // the start and a restart must put back all three.
        camera->updateCameraVectors();
        aim({-10.0f, 0.5f, 0.0f}, {1.0f, 0.0f, -0.4f});
        // Aimed along the line used elsewhere to hit a raccoon; the tests that call this expect 13
        // of the 14 raccoons left afterwards.
        world->fireShot();
        // Empty cans end the game, but only once an update sees them, hence the frame that
        // follows.
        for (TrashCan* can : world->trashCans) can->hp = 0;
        session.update(kFrame, PlayerInput{}, kNoKeys);
        ASSERT_EQ(world->gameState, Lost);
    }
};

TEST_F(GameSessionTest, PlayingAgainAfterALossIsTheGameInitBuilt) {
    // Taken before the session's first update, so it is the state init built and not one frame
    // later.
    const WorldState fresh = stateOf(*world);
    GameSession session(*world);
    playAndLose(session);
    // Guards against a trivially passing comparison: the game must really have moved before
    // restarting is checked.
    ASSERT_NE(stateOf(*world).player, fresh.player);
    ASSERT_EQ(world->raccoons.size(), 13u);

    world->restart();
    expectSame(stateOf(*world), fresh);
    // The restart brings back all 14 raccoons, including the one shot during play.
    EXPECT_EQ(world->raccoons.size(), 14u);
    session.update(kFrame, PlayerInput{}, kNoKeys);
    // The first update after the restart reports the full 2000 again, not the lost game's empty
    // cans.
    EXPECT_EQ(world->totalHp, 2000.0f);
}

TEST_F(GameSessionTest, PlayingAgainAfterAWinToo) {
    GameSession session(*world);
    // With no raccoons left the next update declares the game won.
    clearRaccoons();
    session.update(kFrame, PlayerInput{}, kNoKeys);
    ASSERT_EQ(world->gameState, Won);
    // R was not held when the game ended, so its first held frame is a new press and restarts at
    // once.
    session.update(kFrame, PlayerInput{}, pressing(false, true));
    EXPECT_EQ(world->gameState, Playing);
    EXPECT_EQ(world->raccoons.size(), 14u);
}

TEST_F(GameSessionTest, RestartKeyDoesNothingWhilePlayingAndActsOncePerPress) {
    GameSession session(*world);
    session.update(kFrame, PlayerInput{}, kNoKeys);
    Raccoon* first = world->raccoons.front();
    // Five frames of R held during play must leave the same first raccoon object in place; a
    // restart would have replaced it.
    for (int frame = 0; frame < 5; ++frame)
        session.update(kFrame, PlayerInput{}, pressing(false, true));
    EXPECT_EQ(world->raccoons.front(), first);

    // R held from before the end does not restart it: only a new press does.
    for (TrashCan* can : world->trashCans) can->hp = 0;
    // R is still down from the frames above when this update ends the game.
    session.update(kFrame, PlayerInput{}, pressing(false, true));
    ASSERT_EQ(world->gameState, Lost);
    // Still the same press, so the ended game stays as it is.
    session.update(kFrame, PlayerInput{}, pressing(false, true));
    EXPECT_EQ(world->gameState, Lost);
    session.update(kFrame, PlayerInput{}, kNoKeys);
    // R let go for one frame and pressed again: a new press, which restarts.
    session.update(kFrame, PlayerInput{}, pressing(false, true));
    EXPECT_EQ(world->gameState, Playing);
}

TEST_F(GameSessionTest, ProcessWideStateStartsOverWithTheNewGame) {
    GameSession session(*world);
    playAndLose(session);
    // Makes sure playing left the process-wide particle state dirty, so the checks below mean
    // something.
    ASSERT_GT(liveParticles(particles2), 0);
    ASSERT_NE(lastUsedParticle, 0u);
    world->restart();
    EXPECT_EQ(liveParticles(particles2), 0);
    EXPECT_EQ(lastUsedParticle, 0u);
    // The restart also puts the shared camera back to its start, not just the world's own objects.
    EXPECT_EQ(camera->position, CameraStart::position);
    EXPECT_EQ(camera->yaw, CameraStart::yaw);
    EXPECT_EQ(camera->pitch, CameraStart::pitch);
}

// Resident memory, kilobytes.
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

TEST_F(GameSessionTest, TwentyRestartsInARowKeepNothingOfTheOldGames) {
    // Under the sanitizer build LeakSanitizer checks at exit that every old game was freed;
    // here each game is played a little so that it owns particles and moved bodies.
    GameSession session(*world);
    long afterFirst = 0;
    // Twenty-one games: the memory reading after the first restart is the baseline, so the growth
    // measured covers the twenty restarts after it.
    for (int game = 1; game <= 21; ++game) {
        // Ten frames per game so each has particles and moved bodies of its own before it is
        // discarded.
        for (int frame = 0; frame < 10; ++frame) session.update(kFrame, PlayerInput{}, kNoKeys);
        world->restart();
        if (game == 1)
            afterFirst = residentKilobytes();
    }
    const long growth = residentKilobytes() - afterFirst;
    // Recorded in the test's report and printed, so the growth is visible even when it stays under
    // the limit.
    RecordProperty("rss_growth_kb_over_20_restarts", static_cast<int>(growth));
    std::printf("resident memory after 20 more restarts: %+ld kB\n", growth);
    EXPECT_EQ(world->raccoons.size(), 14u);
    // Fourteen raccoons and three other collision objects; any body left over from an earlier game
    // would push this higher.
    EXPECT_EQ(world->physics->scene->getNumCollisionObjects(), 14 + 1 + 1 + 1);
#if !defined(__SANITIZE_ADDRESS__)
    // Five megabytes, in kilobytes; skipped under AddressSanitizer, where resident memory is not a
    // reliable measure of leaks.
    EXPECT_LT(growth, 5 * 1024);
#endif
}

TEST_F(GameSessionTest, PausedWorldStaysStillAndResumesWithOneFramesWorth) {
    GameSession session(*world);
    session.update(kFrame, PlayerInput{}, kNoKeys);
    // P held in the second frame is a new press, so the session pauses.
    session.update(kFrame, PlayerInput{}, pressing(true, false));
    ASSERT_TRUE(session.paused());
    const WorldState before = stateOf(*world);

    // Three seconds of frames with every player key held: nothing moves or drains.
    PlayerInput everything;
    everything.forward = everything.left = everything.fire = true;
    aim({-10.0f, 0.5f, 0.0f}, {1.0f, 0.0f, -0.4f});
    // The camera is put back to the snapshot's values so the comparison below sees only what the
    // paused session itself does.
    camera->position = before.eye;
    camera->front = before.front;
    // 180 frames is three seconds with walking, turning and firing all requested.
    for (int frame = 0; frame < 180; ++frame) session.update(kFrame, everything, kNoKeys);
    expectSame(stateOf(*world), before);

    // Resumed: one frame's walk of 3 units a second, not the pause's three seconds (raccoons
    // pressed against a packmate walk less).
    session.update(kFrame, PlayerInput{}, pressing(true, false));
    EXPECT_FALSE(session.paused());
    const WorldState after = stateOf(*world);
    float farthest = 0.0f;
    for (size_t i = 0; i < after.raccoonPositions.size(); ++i) {
        const float moved = glm::length(after.raccoonPositions[i] - before.raccoonPositions[i]);
        // At 3 units a second one frame moves a raccoon at most 3 / 60 = 0.05 units, plus a small
        // tolerance for rounding.
        EXPECT_LE(moved, 3.0f * kFrame + 1e-4f) << "raccoon " << i;
        farthest = std::max(farthest, moved);
    }
    // At least one raccoon walked the full 0.05, so the resuming frame really ran.
    EXPECT_NEAR(farthest, 3.0f * kFrame, 1e-4f);
    // The time accumulator holds at most two frames' worth, so the three paused seconds were not
    // banked to be stepped through later.
    EXPECT_LE(after.accumulator, 2.0f * kFrame);
}

TEST_F(GameSessionTest, AWaitingWorldStandsStillAndOnlyEscapeReachesIt) {
    GameSession session(*world);
    // Waiting frees the cursor at once, before any update.
    session.setWaiting(true);
    EXPECT_EQ(glfwGetInputMode(gl.window(), GLFW_CURSOR), GLFW_CURSOR_NORMAL);
    const WorldState before = stateOf(*world);
    EXPECT_EQ(before.totalHp, 2000.0f) << "the cans show full before the first update";

    // Twenty seconds of frames with every key held and P, R and F3 pressed: nothing moves,
    // nothing drains, nothing pauses or switches.
    PlayerInput everything;
    everything.forward = everything.right = everything.fire = true;
    SessionKeys keys = pressing(true, true, true);
    for (int frame = 0; frame < 1200; ++frame) {
        session.update(kFrame, everything, keys);
        // Keys alternate between all pressed and none, so every other frame brings a fresh press
        // of P, R and F3 that a running game would act on.
        keys = frame % 2 == 0 ? kNoKeys : pressing(true, true, true);
    }
    expectSame(stateOf(*world), before);
    // Play time does not advance while waiting, not even by the 1200 frames' time.
    EXPECT_EQ(world->playTime, 0.0f);
    EXPECT_FALSE(session.paused());
    EXPECT_FALSE(session.physicsView());
    EXPECT_FALSE(glfwWindowShouldClose(gl.window()));

    // Started: the cursor is captured and the world runs from where it stood.
    session.setWaiting(false);
    // Leaving the waiting state captures the cursor again.
    EXPECT_EQ(glfwGetInputMode(gl.window(), GLFW_CURSOR), GLFW_CURSOR_DISABLED);
    session.update(kFrame, PlayerInput{}, kNoKeys);
    // A single update after waiting adds exactly one frame of play time.
    EXPECT_FLOAT_EQ(world->playTime, kFrame);

    // Escape on the card ends the game.
    session.setWaiting(true);
    PlayerInput escape;
    escape.escape = true;
    session.update(kFrame, escape, kNoKeys);
    EXPECT_TRUE(glfwWindowShouldClose(gl.window()));
    // Cleared so the shared window is not left marked for closing for the rest of the test.
    glfwSetWindowShouldClose(gl.window(), GLFW_FALSE);
}

TEST_F(GameSessionTest, PauseFreesTheCursorAndResumeCapturesItWithoutAJump) {
    GameSession session(*world);
    session.update(kFrame, PlayerInput{}, pressing(true, false));
    EXPECT_EQ(glfwGetInputMode(gl.window(), GLFW_CURSOR), GLFW_CURSOR_NORMAL);
    // Stands in for mouse events having arrived while paused, so the check below shows resuming
    // sets the flag back.
    firstMouse = false;
    session.update(kFrame, PlayerInput{}, kNoKeys);
    session.update(kFrame, PlayerInput{}, pressing(true, false));
    EXPECT_EQ(glfwGetInputMode(gl.window(), GLFW_CURSOR), GLFW_CURSOR_DISABLED);
    // The first event after resuming only sets the reference point.
    EXPECT_TRUE(firstMouse);
    // A large jump in the mouse position: with firstMouse set it only becomes the reference point
    // and the camera does not turn.
    mouseCallback(gl.window(), 5000.0, -3000.0);
    EXPECT_EQ(camera->yaw, CameraStart::yaw);
    EXPECT_EQ(camera->pitch, CameraStart::pitch);
}

TEST_F(GameSessionTest, KeysActOncePerPressAndOnlyEscapeGetsThroughAPause) {
    GameSession session(*world);
    for (int frame = 0; frame < 10; ++frame)
        session.update(kFrame, PlayerInput{}, pressing(true, false, true));
    EXPECT_TRUE(session.paused());
    EXPECT_FALSE(session.physicsView());  // ignored while paused, and held: no new press

    PlayerInput escape;
    escape.escape = true;
    // Escape is the one input a paused session still acts on: it marks the window for closing.
    session.update(kFrame, escape, kNoKeys);
    EXPECT_TRUE(glfwWindowShouldClose(gl.window()));
    glfwSetWindowShouldClose(gl.window(), GLFW_FALSE);

    // P was released in the frame before, so this is a new press and resumes the game.
    session.update(kFrame, PlayerInput{}, pressing(true, false));
    EXPECT_FALSE(session.paused());
    session.update(kFrame, PlayerInput{}, pressing(false, false, true));
    EXPECT_TRUE(session.physicsView());
    // F3 still held from the frame before: not a new press, so the view stays on.
    session.update(kFrame, PlayerInput{}, pressing(false, false, true));
    EXPECT_TRUE(session.physicsView());
    session.update(kFrame, PlayerInput{}, kNoKeys);
    // F3 released for a frame and pressed again toggles the view back off.
    session.update(kFrame, PlayerInput{}, pressing(false, false, true));
    EXPECT_FALSE(session.physicsView());
}

// Which way a case ends the game before it is played again.
enum class Ending { Loss, Win };

TEST_F(GameSessionTest, PlayingAgainStartsRunningWhetherTheEndWasPausedOrNot) {
    struct Case {
        const char* name;
        Ending ending;
        bool pausedFirst;
        bool tappedKeys;  // presses reported between frames rather than keys held at the poll
    };
    const Case cases[] = {
        {"loss, then P, then R", Ending::Loss, true, false},
        {"win, then P, then R", Ending::Win, true, false},
        {"loss, then R", Ending::Loss, false, false},
        {"win, then R", Ending::Win, false, false},
        {"loss, then P and R tapped between frames", Ending::Loss, true, true},
        {"win, then P and R tapped between frames", Ending::Win, true, true},
    };
    // One session plays all the cases in turn; each case ends with a running game that the next
    // case then ends its own way.
    GameSession session(*world);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ending == Ending::Loss) {
            for (TrashCan* can : world->trashCans) can->hp = 0;
        } else {
            clearRaccoons();
        }
        session.update(kFrame, PlayerInput{}, kNoKeys);
        ASSERT_EQ(world->gameState, c.ending == Ending::Loss ? Lost : Won);
        if (c.pausedFirst) {
            // Tapped between frames or held at the poll, P pauses the ended game; the empty frame
            // after it makes sure a held P is let go before R.
            session.update(kFrame, PlayerInput{}, c.tappedKeys ? tapped(1) : pressing(true, false));
            session.update(kFrame, PlayerInput{}, kNoKeys);
            ASSERT_TRUE(session.paused());
            ASSERT_EQ(glfwGetInputMode(gl.window(), GLFW_CURSOR), GLFW_CURSOR_NORMAL);
            // Cleared so the checks below show that starting again sets firstMouse, as a resume
            // does.
            firstMouse = false;
        }

        // The restart and the new game's first frame happen in this one update.
        session.update(kFrame, PlayerInput{}, c.tappedKeys ? tapped(0, 1) : pressing(false, true));
        EXPECT_EQ(world->gameState, Playing);
        EXPECT_FALSE(session.paused());
        EXPECT_EQ(glfwGetInputMode(gl.window(), GLFW_CURSOR), GLFW_CURSOR_DISABLED);
        // Mouse look comes back without a jump, as on any resume.
        EXPECT_TRUE(firstMouse);
        // The hit points drawn in this very frame are the new game's.
        EXPECT_EQ(world->totalHp, 2000.0f);
        EXPECT_EQ(world->raccoons.size(), 14u);
        // Exactly the one frame run in the restarting update.
        EXPECT_FLOAT_EQ(world->playTime, kFrame);

        for (int frame = 0; frame < 180; ++frame) session.update(kFrame, PlayerInput{}, kNoKeys);
        EXPECT_FALSE(session.paused());
        EXPECT_EQ(world->gameState, Playing);
        // The restarting frame plus 180 more, so play time counted all 181 frames without pausing.
        EXPECT_NEAR(world->playTime, 181 * kFrame, 1e-4f);
        session.update(kFrame, PlayerInput{}, kNoKeys);
    }
}

TEST_F(GameSessionTest, EveryPressActsOnceHoweverManyFallBetweenTwoFrames) {
    struct Case {
        const char* name;
        std::vector<SessionKeys> frames;
        bool paused;
        bool physicsView;
    };
    // Splits a number of taps into frames of one to six reported presses each, as P taps or as F3
    // taps.
    auto spread = [](int taps, bool physicsView) {
        std::vector<SessionKeys> frames;
        for (int now : tapsSpread(taps))
            frames.push_back(physicsView ? tapped(0, 0, now) : tapped(now));
        return frames;
    };
    const std::vector<SessionKeys> held30(30, holdingPause(0));
    // P held for 30 frames whose press is reported only in the first one; held30 is the same key
    // with no press reported at all.
    std::vector<SessionKeys> heldAfterItsPress = held30;
    heldAfterItsPress.front() = holdingPause(1);
    // The rule these cases pin down: every reported press toggles once, a key first seen down at a
    // poll with nothing reported also toggles once, and a press both reported and down at the poll
    // counts once. An odd number of taps pauses (201), an even number leaves the game running
    // (200).
    const Case cases[] = {
        {"one tap between two frames", {tapped(1), kNoKeys, kNoKeys}, true, false},
        {"two taps between two frames", {tapped(2), kNoKeys}, false, false},
        {"200 taps, up to six a frame", spread(200, false), false, false},
        {"201 taps, up to six a frame", spread(201, false), true, false},
        {"a key held for 30 frames, its press reported", heldAfterItsPress, true, false},
        {"a key held for 30 frames, no press reported", held30, true, false},
        {"down at two polls, let go and pressed again between them",
         {holdingPause(1), holdingPause(1)},
         false,
         false},
        {"down at one poll, then tapped before the next",
         {holdingPause(1), tapped(1), kNoKeys},
         false,
         false},
        {"F3 tapped three times between two frames", {tapped(0, 0, 3)}, false, true},
        {"F3 tapped 200 times, up to six a frame", spread(200, true), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh session for each case, on the same world, so no held key or toggle carries over.
        GameSession session(*world);
        for (const SessionKeys& keys : c.frames) session.update(kFrame, PlayerInput{}, keys);
        EXPECT_EQ(session.paused(), c.paused);
        EXPECT_EQ(session.physicsView(), c.physicsView);
        // Unpaused again before the next case builds its session.
        session.setPaused(false);
    }
}

TEST_F(GameSessionTest, TheWindowCountsPressesAndNotRepeats) {
    GLFWwindow* window = gl.window();
    // Registers this window for counting; glfwSetKeyCallback returns the callback it replaces, so
    // the check below confirms keyPressCallback was installed.
    recordKeyPresses(window);
    EXPECT_EQ(glfwSetKeyCallback(window, keyPressCallback), &keyPressCallback);

    struct Case {
        const char* name;
        int taps;
        int repeats;
    };
    const Case cases[] = {
        {"a 15 ms tap", 1, 0},
        {"a key held long enough to repeat", 1, 25},
        {"200 taps", 200, 0},
        {"three taps, each repeating", 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sendTaps(window, GLFW_KEY_P, c.taps, c.repeats);
        // Only GLFW_PRESS events count; repeats and releases add nothing however many there are.
        EXPECT_EQ(takeKeyPresses(window, GLFW_KEY_P), c.taps);
        // Taking the count also resets it, so a second take right away finds nothing.
        EXPECT_EQ(takeKeyPresses(window, GLFW_KEY_P), 0);
    }

    // A press still held is counted when it begins, and its release adds nothing.
    keyPressCallback(window, GLFW_KEY_R, 0, GLFW_PRESS, 0);
    EXPECT_EQ(takeKeyPresses(window, GLFW_KEY_R), 1);
    keyPressCallback(window, GLFW_KEY_R, 0, GLFW_REPEAT, 0);
    keyPressCallback(window, GLFW_KEY_R, 0, GLFW_RELEASE, 0);
    EXPECT_EQ(takeKeyPresses(window, GLFW_KEY_R), 0);

    // Each key is taken on its own.
    sendTaps(window, GLFW_KEY_F3, 2);
    sendTaps(window, GLFW_KEY_ESCAPE, 1);
    EXPECT_EQ(takeKeyPresses(window, GLFW_KEY_F3), 2);
    EXPECT_EQ(takeKeyPresses(window, GLFW_KEY_ESCAPE), 1);

    // Keys GLFW has no code for, and windows nobody records, are no presses.
    keyPressCallback(window, GLFW_KEY_UNKNOWN, 0, GLFW_PRESS, 0);
    EXPECT_EQ(takeKeyPresses(window, GLFW_KEY_UNKNOWN), 0);
    EXPECT_EQ(takeKeyPresses(window, GLFW_KEY_LAST + 1), 0);
    int elsewhere = 0;
    // Only its address is used, as a window that was never registered for counting.
    GLFWwindow* other = reinterpret_cast<GLFWwindow*>(&elsewhere);
    keyPressCallback(other, GLFW_KEY_P, 0, GLFW_PRESS, 0);
    EXPECT_EQ(takeKeyPresses(other, GLFW_KEY_P), 0);
    // A null window gives no presses rather than a count.
    EXPECT_EQ(takeKeyPresses(nullptr, GLFW_KEY_P), 0);

    // The callback is removed so the window TearDown handles sends nothing more to the recorder.
    glfwSetKeyCallback(window, nullptr);
}

TEST_F(GameSessionTest, TapsBetweenFramesReachTheGameThroughTheInputLayer) {
    GLFWwindow* window = gl.window();
    recordKeyPresses(window);
    // update(input) takes no frame time of its own, so the global deltaTime is set to one frame
    // first.
    deltaTime = kFrame;
    GameSession session(*world);
    InputSystem input(window);
    session.update(input);
    // GLFW itself reports P as up, so anything the session sees below comes from the recorded taps
    // alone.
    ASSERT_EQ(glfwGetKey(window, GLFW_KEY_P), GLFW_RELEASE);

    sendTaps(window, GLFW_KEY_P, 1);
    // One tap since the last update pauses.
    session.update(input);
    EXPECT_TRUE(session.paused());
    // No new taps, so nothing toggles.
    session.update(input);
    EXPECT_TRUE(session.paused());
    sendTaps(window, GLFW_KEY_P, 3);
    // Three taps: an odd count, so the pause toggles off.
    session.update(input);
    EXPECT_FALSE(session.paused());
    sendTaps(window, GLFW_KEY_F3, 1);
    session.update(input);
    EXPECT_TRUE(session.physicsView());

    // Escape tapped ends the game, paused or not.
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "playing");
        session.setPaused(paused);
        session.update(input);
        // No Escape yet, so the window must not be closing before the tap.
        ASSERT_FALSE(glfwWindowShouldClose(window));
        sendTaps(window, GLFW_KEY_ESCAPE, 1);
        session.update(input);
        EXPECT_TRUE(glfwWindowShouldClose(window));
        glfwSetWindowShouldClose(window, GLFW_FALSE);
        // The Escape tap was taken by the previous update, so it does not close the window a
        // second time.
        session.update(input);
        EXPECT_FALSE(glfwWindowShouldClose(window));
    }

    // R tapped after the end, and after a pause taken then, starts a running game.
    for (TrashCan* can : world->trashCans) can->hp = 0;
    session.setPaused(false);
    session.update(input);
    // The emptied cans end the game at this update.
    ASSERT_EQ(world->gameState, Lost);
    sendTaps(window, GLFW_KEY_P, 1);
    session.update(input);
    ASSERT_TRUE(session.paused());
    sendTaps(window, GLFW_KEY_R, 1);
    // R tapped while the ended game is paused both starts the new game and unpauses it.
    session.update(input);
    EXPECT_EQ(world->gameState, Playing);
    EXPECT_FALSE(session.paused());
    EXPECT_EQ(world->totalHp, 2000.0f);

    glfwSetKeyCallback(window, nullptr);
}

}  // namespace
