#pragma once

#include "game/game_world.h"
#include "input/key_press.h"

struct ActionFrame;
class InputSystem;

/// The actions that act on the session rather than on the player: as held this frame, and how
/// often each went down since the last frame, as far as the devices reported it.
struct SessionKeys {
    bool pause = false;          ///< pause held (P)
    bool restart = false;        ///< play again held (R)
    bool physicsView = false;    ///< physics view held (F3)
    int pausePresses = 0;        ///< presses of pause, including any already released again
    int restartPresses = 0;      ///< presses of play again
    int physicsViewPresses = 0;  ///< presses of the physics view
};

/// The session's part of a frame's actions.
SessionKeys sessionKeysFrom(const ActionFrame& actions);

/// The run of games in one window: pausing, playing again after the end, and the physics view
/// switch, around the one game world it drives. Every key acts once per press.
class GameSession {
public:
    /// `world` must outlive the session.
    explicit GameSession(GameWorld& world);

    /// One frame with the frame time `deltaTime` and the actions `input` polls now.
    void update(InputSystem& input);
    /// One frame of `dt` seconds: each press of P pauses or resumes, R starts a new game once
    /// this one has ended (running, whether the old one was paused or not), each press of F3
    /// switches the physics view; then the world's update, unless paused. While paused only
    /// Escape still reaches the game, and no time does.
    void update(float dt, const PlayerInput& input, const SessionKeys& keys);

    /// Pausing frees the cursor and stops mouse look; resuming captures it again, and the first
    /// mouse event after that only sets the reference point, so the view does not jump.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    /// Waiting for the player to start the first game (the start card): as paused, the world
    /// stands still and the cursor is free, but P does not resume and R does not restart; only
    /// Escape reaches the game. `setWaiting(false)` starts the game with the cursor captured, at
    /// the difficulty chosen while it waited.
    void setWaiting(bool waiting);
    bool waiting() const { return waiting_; }
    /// Whether the world stands still this frame: waiting or paused.
    bool frozen() const { return waiting_ || paused_; }
    /// Whether the physics view is on (off at start).
    bool physicsView() const { return physicsView_; }
    void setPhysicsView(bool on) { physicsView_ = on; }

    GameWorld& world() const { return world_; }

private:
    GameWorld& world_;
    KeyPress pauseKey_;
    KeyPress restartKey_;
    KeyPress physicsViewKey_;
    bool paused_ = false;
    bool waiting_ = false;
    bool physicsView_ = false;
};
