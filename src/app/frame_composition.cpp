#include "app/frame_composition.h"

#include "app/camera.h"
#include "app/frame_timer.h"
#include "app/render_scale.h"
#include "app/settings.h"
#include "common/console.h"
#include "render/skybox.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <glm/gtc/matrix_transform.hpp>

#include <future>

namespace {

constexpr glm::vec3 kStreetSceneOffset{0.0f, 0.0f, -3.0f};

// Text over the finished picture: into the window in its own pixels, with nothing to hide it,
// one sample a pixel (each glyph's texture already smooths its edges, and the letters come out
// the same at any number of samples).
void beginWindowText(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_MULTISAMPLE);
}

void endWindowText() {
    glEnable(GL_MULTISAMPLE);
}

}  // namespace

void FrameComposition::startUp(GLFWwindow* window) {
    // The street is the largest file to read, and reading needs no GL: it goes on a second
    // thread while the programs, the text and the level are made here.
    std::future<ModelFile> street =
        std::async(std::launch::async, [] { return ModelFile(kStreetScenePath); });

    celShader = Shader("../assets/shaders/celShader.vert", "../assets/shaders/celShader.frag");
    edgeShader = Shader("../assets/shaders/edgeDetectionShader.vert",
                        "../assets/shaders/edgeDetectionShader.frag");
    upscaleShader = Shader("../assets/shaders/edgeDetectionShader.vert",
                           "../assets/shaders/upscaleShader.frag");
    animationShader =
        Shader("../assets/shaders/animationShader.vert", "../assets/shaders/celShader.frag");
    skyboxShader =
        Shader("../assets/shaders/skyboxShader.vert", "../assets/shaders/skyboxShader.frag");
    particleShader =
        Shader("../assets/shaders/particleShader.vert", "../assets/shaders/particleShader.frag");
    textShader = Shader("../assets/shaders/text.vert", "../assets/shaders/text.frag");

    // Also turns blending on and sets the unpack alignment every later texture upload needs.
    textRenderer = std::make_unique<TextRenderer>(textShader, static_cast<int>(settings.width),
                                                  static_cast<int>(settings.height));

    gameWorld = std::make_unique<GameWorld>(window, camera, textRenderer.get());
    gameWorld->setDifficulty(settings.difficulty);
    gameWorld->init(celShader.id, edgeShader.id, animationShader.id, particleShader.id);
    session = std::make_unique<GameSession>(*gameWorld);
    hud = std::make_unique<Hud>(*textRenderer);

    // Only after the level: the raccoon has to be the first model loaded.
    streetScene = std::make_unique<Model>(street.get());

    postProcess.setup(settings.width, settings.height);

    cubemapTexture = loadCubemap();
    setupSkyboxCube(skyboxVAO, skyboxVBO);

    physicsView.startUp();
    warmUpDrawing();
    startSounds();

    // The interface takes the game's font only when the text renderer read every printable
    // character of it: a damaged font is not handed to a second reader.
    bool fontWhole = true;
    for (char c = 32; c < 127; ++c) {
        fontWhole = fontWhole && textRenderer->glyphs.count(c) > 0;
    }
    // The font the text renderer really read: the system's when the game's own is damaged.
    menu.startUp(window, textRenderer->fontFile, fontWhole, settings);
    startInput(window);
}

void FrameComposition::warmUpDrawing() {
    // The software renderer compiles code for each new program and state at its first draw,
    // which would stall the game at its first end message and its first physics view. Text needs
    // one variant per mix of power-of-two and other glyph sizes, so every glyph is drawn once
    // into the window as the HUD draws there; the first frame covers the window whole.
    std::string glyphs;
    for (char c = 33; c < 127; ++c) {
        glyphs += c;
    }
    beginWindowText(static_cast<int>(settings.width), static_cast<int>(settings.height));
    textRenderer->renderText(glyphs, 0.0f, 0.0f, 1.0f, hud->style().hpColor);
    endWindowText();
    // The physics view draws into the window's picture too.
    physicsView.lines->draw({{glm::vec3(-1.0f, -1.0f, 0.0f), glm::vec3(1.0f)},
                             {glm::vec3(1.0f, 1.0f, 0.0f), glm::vec3(1.0f)}},
                            glm::mat4(1.0f));
}

void FrameComposition::startInput(GLFWwindow* window) {
    input = InputSystem(window, settings.controls);
    input.setInvertY(settings.invertY);
    menu.setInput(&input);
    if (window == nullptr) {
        return;
    }
    if (!settings.controls.gamepad.mappingsFile.empty()) {
        InputSystem::loadGamepadMappings(settings.controls.gamepad.mappingsFile);
    }
    InputSystem::watchGamepads();
}

void FrameComposition::keepRecords(const std::string& path) {
    records = std::make_unique<RecordKeeper>(path);
    records->load();
}

void FrameComposition::startSounds() {
    gameSounds.reset();
    audio.reset();
    if (!settings.audioEnabled) {
        return;
    }
    AudioSettings audioSettings;
    audioSettings.volume = settings.volume;
    audio = std::make_unique<AudioSystem>(audioSettings);
    if (audio->start()) {
        gameSounds = std::make_unique<GameSounds>(*audio, *gameWorld);
    }
}

void FrameComposition::renderFrame(GLFWwindow* window) {
    beginFrame();
    drawStreet();
    updateWorld();
    drawWorld();
    drawSky();
    finishFrame(window);
    drawHud();
    drawInterface(window);
}

void FrameComposition::followWindowSize() {
    GLFWwindow* window = gameWorld->window;
    if (window == nullptr) {
        return;
    }
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    // A minimised window has no pixels: the last picture keeps its size until it comes back.
    if (width <= 0 || height <= 0) {
        return;
    }
    const PictureSize picture = scaledPictureSize(width, height, settings.renderScale);
    postProcess.resize(static_cast<unsigned int>(picture.width),
                       static_cast<unsigned int>(picture.height));
    if (textRenderer->screenWidth != width || textRenderer->screenHeight != height) {
        textRenderer->resize(width, height);
    }
    camera->aspectRatio = static_cast<float>(width) / static_cast<float>(height);
}

void FrameComposition::beginFrame() {
    followWindowSize();
    postProcess.beginFirstPass();
    projection_ = camera->getProjectionMatrix();
    view_ = camera->getViewMatrix();

    particleShader.use();
    particleShader.setMat4("viewMatrix", view_);
    particleShader.setMat4("projectionMatrix", projection_);
}

void FrameComposition::drawStreet() {
    celShader.use();
    celShader.setMat4("projectionMatrix", projection_);
    celShader.setMat4("viewMatrix", view_);
    celShader.setFloat("brightness", settings.brightness);
    celShader.setMat4("modelMatrix", glm::translate(glm::mat4(1.0f), kStreetSceneOffset));
    streetScene->draw(celShader);

    animationShader.use();
    animationShader.setMat4("projectionMatrix", projection_);
    animationShader.setMat4("viewMatrix", view_);
}

void FrameComposition::updateWorld() {
    updateWorld(input.poll(deltaTime));
}

void FrameComposition::updateWorld(ActionFrame actions) {
    menu.takeActions(*session, actions);
    updateWorld(playerInputFrom(actions), sessionKeysFrom(actions));
}

void FrameComposition::updateWorld(const PlayerInput& polled, const SessionKeys& keys) {
    PlayerInput input = polled;
    menu.beforeUpdate(*session, input);
    // A new game after the end: the old world's loops go over to the new world's objects.
    const bool ended = gameWorld->gameState != Playing;
    session->update(deltaTime, input, keys);
    if (ended && gameWorld->gameState == Playing) {
        endSummary_.clear();
    }
    if (records && gameWorld->events().ended != Playing) {
        endSummary_ = records
                          ->onGameEnded(gameWorld->difficulty(), gameWorld->events().ended == Won,
                                        gameWorld->playTime, gameWorld->totalHp)
                          .lines;
    }
    if (gameSounds) {
        if (ended && gameWorld->gameState == Playing) {
            gameSounds->reset(*gameWorld);
        }
        if (session->frozen()) {
            gameSounds->stopLoops();
        } else {
            gameSounds->update(*gameWorld, deltaTime);
        }
    }
}

int FrameComposition::drawWorld() {
    // The programs hold the view from the start of the frame, before the player moved. The first
    // frame draws every object, seen or not: the software renderer compiles its code for each
    // new program and state at their first draw, which would otherwise stall the game for a
    // moment when the raccoons first come into view.
    const int drawn = gameWorld->draw(projection_ * view_, !drawnOnce_);
    drawnOnce_ = true;
    return drawn;
}

void FrameComposition::drawHud() {
    beginWindowText(textRenderer->screenWidth, textRenderer->screenHeight);
    hud->draw(*session, menu.pausedAtTop());
    endWindowText();
}

void FrameComposition::drawSky() {
    drawSkybox(skyboxShader, camera->getViewMatrix(), camera->getProjectionMatrix(), skyboxVAO,
               cubemapTexture);
}

void FrameComposition::finishFrame(GLFWwindow* window) {
    int windowWidth = 0;
    int windowHeight = 0;
    glfwGetFramebufferSize(window, &windowWidth, &windowHeight);
    postProcess.finalPass(edgeShader, upscaleShader, windowWidth, windowHeight);
    // Off, the view costs nothing: no debug drawing is collected at all.
    if (session->physicsView()) {
        physicsView.draw(*gameWorld, projection_ * view_);
    }
}

void FrameComposition::drawInterface(GLFWwindow* window) {
    menu.draw(window, *session, projection_ * view_, camera->position, audio.get(), endSummary_);
}

void FrameComposition::releaseGraphics() {
    menu.shutDown();
    postProcess.release();
    physicsView.lines.reset();
}

void FrameComposition::releaseWorld() {
    gameSounds.reset();
    audio.reset();
    streetScene.reset();
    session.reset();
    gameWorld.reset();
}
