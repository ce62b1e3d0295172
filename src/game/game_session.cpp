#include "game/game_session.h"

#include "app/camera.h"
#include "app/frame_timer.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

SessionKeys pollSessionKeys(GLFWwindow* window) {
    SessionKeys keys;
    keys.pause = glfwGetKey(window, GLFW_KEY_P) == GLFW_PRESS;
    keys.restart = glfwGetKey(window, GLFW_KEY_R) == GLFW_PRESS;
    keys.physicsView = glfwGetKey(window, GLFW_KEY_F3) == GLFW_PRESS;
    // A tap shorter than a frame is over before the poll above: only the reported press tells.
    keys.pausePresses = takeKeyPresses(window, GLFW_KEY_P);
    keys.restartPresses = takeKeyPresses(window, GLFW_KEY_R);
    keys.physicsViewPresses = takeKeyPresses(window, GLFW_KEY_F3);
    return keys;
}

GameSession::GameSession(GameWorld& world) : world_(world) {}

void GameSession::update() {
    update(deltaTime, pollInput(world_.window), pollSessionKeys(world_.window));
}

void GameSession::update(float dt, const PlayerInput& input, const SessionKeys& keys) {
    // Every key's press is taken in every frame, so a key held through a pause does not act
    // when the pause ends.
    const int pausePresses = pauseKey_.presses(keys.pause, keys.pausePresses);
    const int restartPresses = restartKey_.presses(keys.restart, keys.restartPresses);
    const int physicsViewPresses =
        physicsViewKey_.presses(keys.physicsView, keys.physicsViewPresses);
    if (waiting_) {
        if (input.escape && world_.window != nullptr) {
            glfwSetWindowShouldClose(world_.window, GLFW_TRUE);
        }
        return;
    }

    // Several presses can fall into one slow frame; each one switches.
    if (pausePresses % 2 == 1) {
        setPaused(!paused_);
    }
    if (restartPresses > 0 && world_.gameState != Playing) {
        world_.restart();
        // A pause taken after the end belongs to the old game: the new one is played at once.
        if (paused_) {
            setPaused(false);
        }
    }
    if (paused_) {
        if (input.escape && world_.window != nullptr) {
            glfwSetWindowShouldClose(world_.window, GLFW_TRUE);
        }
        return;
    }
    if (physicsViewPresses % 2 == 1) {
        physicsView_ = !physicsView_;
    }
    // The frames drawn while paused were each timed on their own, so the first frame after
    // resuming brings one frame's time, not the pause's.
    world_.update(dt, input);
}

void GameSession::setPaused(bool paused) {
    paused_ = paused;
    if (world_.window != nullptr) {
        captureCursor(world_.window, !paused);
    }
}

void GameSession::setWaiting(bool waiting) {
    // The game about to start is played at the difficulty the card shows.
    if (waiting_ && !waiting) {
        world_.takeChosenDifficulty();
    }
    waiting_ = waiting;
    if (world_.window != nullptr) {
        captureCursor(world_.window, !waiting && !paused_);
    }
}
