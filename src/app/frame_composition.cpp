#include "app/frame_composition.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <glm/gtc/matrix_transform.hpp>

#include <sstream>

#include "app/camera.h"
#include "app/frame_timer.h"
#include "app/settings.h"
#include "render/skybox.h"

namespace {

constexpr glm::vec3 kStreetSceneOffset{0.0f, 0.0f, -3.0f};
constexpr glm::vec3 kCrosshairColor{1.0f, 1.0f, 1.0f};
constexpr float kCrosshairScale = 0.4f;
constexpr glm::vec3 kHpColor{0.5f, 0.8f, 0.2f};
constexpr float kHpX = 25.0f;
constexpr float kHpY = 25.0f;

}  // namespace

std::string hpText(float totalHp) {
    std::ostringstream text;
    text << "HP: " << totalHp;
    return text.str();
}

void FrameComposition::startUp(GLFWwindow* window) {
    celShader = Shader("../assets/shaders/celShader.vert", "../assets/shaders/celShader.frag");
    edgeShader = Shader("../assets/shaders/edgeDetectionShader.vert",
                        "../assets/shaders/edgeDetectionShader.frag");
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
    gameWorld->init(celShader.id, edgeShader.id, animationShader.id, particleShader.id);
    session = std::make_unique<GameSession>(*gameWorld);

    // Only after the level: the raccoon has to be the first model loaded.
    streetScene = std::make_unique<Model>(kStreetScenePath);

    postProcess.setup(settings.width, settings.height);

    cubemapTexture = loadCubemap();
    setupSkyboxCube(skyboxVAO, skyboxVBO);

    physicsView.startUp();
    startSounds();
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
    drawHud();
    drawSky();
    finishFrame(window);
}

void FrameComposition::beginFrame() {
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
    celShader.setFloat("farPlane", settings.farZ);
    celShader.setMat4("modelMatrix", glm::translate(glm::mat4(1.0f), kStreetSceneOffset));
    streetScene->draw(celShader);

    animationShader.use();
    animationShader.setMat4("projectionMatrix", projection_);
    animationShader.setMat4("viewMatrix", view_);
    // The raccoons fade into the same haze as the street around them.
    animationShader.setFloat("farPlane", settings.farZ);
}

void FrameComposition::updateWorld() {
    // A new game after the end: the old world's loops belong to objects that are gone.
    const bool ended = gameWorld->gameState != Playing;
    session->update();
    if (gameSounds) {
        if (ended && gameWorld->gameState == Playing) {
            startSounds();
        }
        if (session->paused()) {
            gameSounds->stopLoops();
        } else {
            gameSounds->update(*gameWorld, deltaTime, pollInput(gameWorld->window));
        }
    }
}

void FrameComposition::drawWorld() {
    // The programs hold the view from the start of the frame, before the player moved. The first
    // frame draws every object, seen or not: the software renderer compiles its code for each
    // new program and state at their first draw, which would otherwise stall the game for a
    // moment when the raccoons first come into view.
    gameWorld->draw(projection_ * view_, !drawnOnce_);
    drawnOnce_ = true;
}

void FrameComposition::drawHud() {
    if (gameWorld->gameState == Playing) {
        const float x = static_cast<float>(settings.width / 2);
        const float y = static_cast<float>(settings.height / 2);
        textRenderer->renderText("x", x, y, kCrosshairScale, kCrosshairColor);
    }
    textRenderer->renderText(hpText(gameWorld->totalHp), kHpX, kHpY, 1.0f, kHpColor);
    session->drawMessages();
}

void FrameComposition::drawSky() {
    drawSkybox(skyboxShader, camera->getViewMatrix(), camera->getProjectionMatrix(), skyboxVAO,
               cubemapTexture);
}

void FrameComposition::finishFrame(GLFWwindow* window) {
    int windowWidth = 0;
    int windowHeight = 0;
    glfwGetFramebufferSize(window, &windowWidth, &windowHeight);
    postProcess.finalPass(edgeShader, windowWidth, windowHeight);
    // Off, the view costs nothing: no debug drawing is collected at all.
    if (session->physicsView()) {
        physicsView.draw(*gameWorld, projection_ * view_);
    }
}

void FrameComposition::releaseGraphics() {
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
