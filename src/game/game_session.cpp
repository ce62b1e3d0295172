#include "game/game_session.h"

#include "app/camera.h"
#include "app/frame_timer.h"
#include "input/input_system.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

SessionKeys sessionKeysFrom(const ActionFrame& actions) {
    SessionKeys keys;
    keys.pause = actions.held(PlayerAction::Pause);
    keys.restart = actions.held(PlayerAction::PlayAgain);
    keys.physicsView = actions.held(PlayerAction::PhysicsView);
    // A tap shorter than a frame is over before the poll: only the reported press tells.
    keys.pausePresses = actions.pressesOf(PlayerAction::Pause);
    keys.restartPresses = actions.pressesOf(PlayerAction::PlayAgain);
    keys.physicsViewPresses = actions.pressesOf(PlayerAction::PhysicsView);
    return keys;
}

GameSession::GameSession(GameWorld& world) : world_(world) {}

void GameSession::update(InputSystem& input) {
    const ActionFrame actions = input.poll(deltaTime);
    update(deltaTime, playerInputFrom(actions), sessionKeysFrom(actions));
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
