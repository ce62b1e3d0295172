#pragma once

#include "app/hud.h"
#include "app/menu.h"
#include "app/physics_view.h"
#include "app/post_process.h"
#include "app/record_keeper.h"
#include "audio/audio_system.h"
#include "game/game_session.h"
#include "game/game_sounds.h"
#include "game/game_world.h"
#include "input/input_system.h"
#include "render/model.h"
#include "render/shader.h"
#include "render/text_renderer.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

struct GLFWwindow;

/// Where every content file lives, relative to the working directory.
inline constexpr const char* kStreetScenePath = "../assets/models/scene/street_scene_small.obj";

/// Everything drawn between loading the GL functions and the buffer swap: the seven programs,
/// the text renderer, the game world, the street scene, the off-screen pipeline and the sky; and
/// the sound, when the settings ask for it and there is a device.
class FrameComposition {
public:
    Shader celShader;
    Shader edgeShader;
    Shader upscaleShader;  ///< stretches a picture drawn at a render scale over the window
    Shader animationShader;
    Shader skyboxShader;
    Shader particleShader;
    Shader textShader;
    std::unique_ptr<TextRenderer> textRenderer;
    std::unique_ptr<GameWorld> gameWorld;
    std::unique_ptr<GameSession> session;  ///< pause, play again and the physics view
    std::unique_ptr<Model> streetScene;
    PostProcess postProcess;
    unsigned int cubemapTexture = 0;
    unsigned int skyboxVAO = 0;
    unsigned int skyboxVBO = 0;
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<GameSounds> gameSounds;  ///< only while a sound device is open
    PhysicsView physicsView;   ///< F3: drawn over the finished picture while the session has it on
    std::unique_ptr<Hud> hud;  ///< the text drawn over the finished picture
    Menu menu;  ///< the start card, the pause menu and its pages, the hint and the cans' markers
    std::unique_ptr<RecordKeeper> records;  ///< the player's records, once `keepRecords` is called
    InputSystem input;  ///< the window's keys and mouse buttons and the gamepad, as actions

    /// Builds every resource in start-up order. Fatal content errors end the process.
    void startUp(GLFWwindow* window);
    /// One frame: scene, game update and draw, sky, the outlined picture, then the text and the
    /// interface over it. The steps below, in this order; they are separate so the benchmark can
    /// time each one.
    void renderFrame(GLFWwindow* window);
    /// Follows the window's framebuffer size, clears the off-screen target and takes this frame's
    /// camera matrices.
    void beginFrame();
    /// The off-screen picture takes the window framebuffer's size times the render scale, the
    /// text and the camera's aspect the window's own, so nothing is stretched whatever size the
    /// window has.
    void followWindowSize();
    /// The street scene with the cel program.
    void drawStreet();
    /// The game's rules for this frame's `deltaTime` and the actions polled now, unless paused,
    /// then the sounds of what they did; paused, the sounds' loops fall silent.
    void updateWorld();
    /// The same with the frame's actions given: the menu takes its part first.
    void updateWorld(ActionFrame actions);
    /// The same with the player's input and the session's keys given, as a scripted run has them.
    /// A new game after the end takes the sounds over on the open device.
    void updateWorld(const PlayerInput& input, const SessionKeys& keys);
    /// Particles and game objects: in the first frame every object, after that those in view.
    /// Returns how many game objects were drawn.
    int drawWorld();
    void drawSky();
    /// The outlined picture into the window, and the physics view over it when on.
    void finishFrame(GLFWwindow* window);
    /// Over the finished picture, in the window's own pixels whatever the render scale: the
    /// crosshair while playing, the hit points, the end message and "Paused".
    void drawHud();
    /// Over the finished picture: the cans' markers and the menu's screen in front (see `Menu`).
    void drawInterface(GLFWwindow* window);
    /// The options as the menu has them now; each change is in force from the next frame.
    const Settings& chosenOptions() const { return menu.chosenOptions(); }
    /// Puts `chosen` in force (see `Menu::applyOptions`).
    void applyOptions(GLFWwindow* window, const Settings& chosen) {
        menu.applyOptions(window, chosen, audio.get());
    }
    /// Counts every game that ends in the records file at `path` from now on, and shows what it
    /// beat under the end message.
    void keepRecords(const std::string& path);
    /// Opens the sound device (when the settings allow) and the game's sounds for the current
    /// world, at start-up; any earlier ones are closed first.
    void startSounds();
    /// Reads the window's keys and the gamepads through the player's controls from now on.
    void startInput(GLFWwindow* window);
    /// Before the window system goes: the off-screen framebuffer and its texture.
    void releaseGraphics();
    /// After it: the sound, the street scene, then the game world.
    void releaseWorld();

private:
    /// Draws once, out of sight, what the game would otherwise draw first in the middle of play.
    void warmUpDrawing();

    std::vector<std::string> endSummary_;  ///< under the end message until the next game
    glm::mat4 projection_{1.0f};
    glm::mat4 view_{1.0f};
    bool drawnOnce_ = false;
};
