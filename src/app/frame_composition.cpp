#include "app/frame_composition.h"

#include "app/camera.h"
#include "app/frame_timer.h"
#include "app/settings.h"
#include "app/settings_writer.h"
#include "app/window_mode.h"
#include "common/console.h"
#include "render/skybox.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <glm/gtc/matrix_transform.hpp>

#include <future>
#include <sstream>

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
    // The street is the largest file to read, and reading needs no GL: it goes on a second
    // thread while the programs, the text and the level are made here.
    std::future<ModelFile> street =
        std::async(std::launch::async, [] { return ModelFile(kStreetScenePath); });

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
    options.startUp(window, textRenderer->fontFile, fontWhole);
    // The interface sizes a new window in its first frame and draws it in its second: both
    // happen here, not in the game's first frames.
    if (options.started()) {
        for (int i = 0; i < 2; ++i) {
            options.beginFrame();
            options.drawHint(1.0f);
            options.render();
        }
    }
    chosen_ = settings;
    saved_ = settings;
    wasFocused_ = glfwGetWindowAttrib(window, GLFW_FOCUSED) == GLFW_TRUE;
}

void FrameComposition::warmUpDrawing() {
    // The software renderer compiles code for each new program and state at its first draw,
    // which would stall the game at its first end message and its first physics view. Text needs
    // one variant per mix of power-of-two and other glyph sizes, so every glyph is drawn once
    // into the off-screen picture; the first frame clears it.
    std::string glyphs;
    for (char c = 33; c < 127; ++c) {
        glyphs += c;
    }
    postProcess.beginFirstPass();
    textRenderer->renderText(glyphs, 0.0f, 0.0f, 1.0f, kHpColor);
    // The physics view draws into the window's picture, which the first frame covers whole.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, static_cast<GLsizei>(settings.width), static_cast<GLsizei>(settings.height));
    physicsView.lines->draw({{glm::vec3(-1.0f, -1.0f, 0.0f), glm::vec3(1.0f)},
                             {glm::vec3(1.0f, 1.0f, 0.0f), glm::vec3(1.0f)}},
                            glm::mat4(1.0f));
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
    drawInterface(window);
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
    celShader.setMat4("modelMatrix", glm::translate(glm::mat4(1.0f), kStreetSceneOffset));
    streetScene->draw(celShader);

    animationShader.use();
    animationShader.setMat4("projectionMatrix", projection_);
    animationShader.setMat4("viewMatrix", view_);
}

void FrameComposition::updateWorld() {
    GLFWwindow* window = gameWorld->window;
    updateWorld(pollInput(window), window != nullptr ? pollSessionKeys(window) : SessionKeys{});
}

void FrameComposition::updateWorld(const PlayerInput& input, const SessionKeys& keys) {
    // A game left for another window would be lost while nobody looks: it pauses, and only the
    // player resumes it.
    if (GLFWwindow* window = gameWorld->window) {
        const bool focused = glfwGetWindowAttrib(window, GLFW_FOCUSED) == GLFW_TRUE;
        if (wasFocused_ && !focused && !session->paused()) {
            session->setPaused(true);
        }
        wasFocused_ = focused;
    }
    // A new game after the end: the old world's loops go over to the new world's objects.
    const bool ended = gameWorld->gameState != Playing;
    session->update(deltaTime, input, keys);
    if (gameSounds) {
        if (ended && gameWorld->gameState == Playing) {
            gameSounds->reset(*gameWorld);
        }
        if (session->paused()) {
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

void FrameComposition::drawInterface(GLFWwindow* window) {
    if (!options.started()) {
        return;
    }
    const float hint = hintOpacity(gameWorld->playTime);
    if (!session->paused() && (gameWorld->gameState != Playing || hint <= 0.0f)) {
        return;
    }
    options.beginFrame();
    if (session->paused()) {
        WindowSize screen{chosen_.width, chosen_.height};
        if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
            if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) {
                screen = {static_cast<unsigned int>(mode->width),
                          static_cast<unsigned int>(mode->height)};
            }
        }
        Settings edited = chosen_;
        const OptionsPanel::Action action = options.drawOptions(
            edited, offeredWindowSizes(screen, {chosen_.width, chosen_.height}), saveStatus_);
        applyOptions(window, edited);
        if (action == OptionsPanel::Action::Save) {
            saveOptions();
        } else if (action == OptionsPanel::Action::Back) {
            saveStatus_.clear();
            session->setPaused(false);
        }
    } else {
        options.drawHint(hint);
    }
    options.render();
}

void FrameComposition::applyOptions(GLFWwindow* window, const Settings& chosen) {
    const Settings before = chosen_;
    chosen_ = chosen;
    camera->mouseSensitivity = chosen.mouseSensitivity;
    camera->invertY = chosen.invertY;
    camera->fov = chosen.fov;
    settings.brightness = chosen.brightness;
    settings.volume = chosen.volume;
    settings.mouseSensitivity = chosen.mouseSensitivity;
    settings.invertY = chosen.invertY;
    settings.fov = chosen.fov;
    if (audio && chosen.volume != before.volume) {
        audio->setVolume(chosen.volume);
    }
    // The off-screen image and the text keep their size and are scaled to the window, as on any
    // resize; only the window and the camera's aspect follow.
    if (window != nullptr && (chosen.fullscreen != before.fullscreen ||
                              chosen.width != before.width || chosen.height != before.height)) {
        setWindowMode(window, chosen.fullscreen, {chosen.width, chosen.height});
    }
}

bool FrameComposition::saveOptions() {
    const std::string path = playerSettingsPath();
    if (path.empty()) {
        reportLine("ERROR: Failed to save settings: no home folder to keep them in.");
        saveStatus_ = "Not saved: no home folder to keep the settings in.";
        return false;
    }
    const SaveOutcome outcome = saveSettings(path, settingChanges(chosen_, saved_));
    if (!outcome) {
        saveStatus_ = "Not saved to " + path + ": " + outcome.reason;
        return false;
    }
    saved_ = chosen_;
    saveStatus_ = "Saved to " + path;
    return true;
}

void FrameComposition::releaseGraphics() {
    options.shutDown();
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
