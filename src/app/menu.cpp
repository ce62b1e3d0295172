#include "app/menu.h"

#include "app/camera.h"
#include "app/command_line.h"
#include "app/settings_writer.h"
#include "app/window_mode.h"
#include "app/window_size.h"
#include "audio/audio_system.h"
#include "common/console.h"
#include "game/game_session.h"
#include "game/game_world.h"

#include <GLFW/glfw3.h>

#include <imgui.h>

#include <algorithm>

namespace {

const ImVec4 kGreen(0.5f, 0.8f, 0.2f, 1.0f);

constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                         ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                         ImGuiWindowFlags_NoSavedSettings |
                                         ImGuiWindowFlags_AlwaysAutoResize;

bool pausePage(Menu::Screen screen) {
    return screen == Menu::Screen::Pause || screen == Menu::Screen::Options ||
           screen == Menu::Screen::Controls;
}

// A panel under "Paused", which stands in the middle of the window.
void beginUnderPaused(const char* name, float widthInFonts, bool appearing) {
    const ImGuiIO& io = ImGui::GetIO();
    const float fontSize = ImGui::GetFontSize();
    ImGui::SetNextWindowPos(
        ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f + fontSize * 1.4f),
        ImGuiCond_Always, ImVec2(0.5f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(std::min(io.DisplaySize.x * 0.6f, fontSize * widthInFonts), 0));
    if (appearing) {
        ImGui::SetNextWindowFocus();
    }
    ImGui::Begin(name, nullptr, kPanelFlags);
}

bool button(const char* label, bool focusFirst) {
    const bool pressed = ImGui::Button(label, ImVec2(-1.0f, 0.0f));
    if (focusFirst) {
        ImGui::SetItemDefaultFocus();
    }
    return pressed || enterOnItem();
}

// The controls in two columns: the keys, then what they do.
void controlsTable() {
    const float keysWidth = ImGui::GetFontSize() * 6.0f;
    for (const std::string& line : controlLines()) {
        const size_t gap = line.find("  ");
        const std::string keys = line.substr(0, gap);
        const size_t what =
            gap == std::string::npos ? line.size() : line.find_first_not_of(' ', gap);
        ImGui::TextUnformatted(keys.c_str());
        ImGui::SameLine(keysWidth);
        ImGui::TextUnformatted(line.c_str() + std::min(what, line.size()));
    }
}

}  // namespace

void Menu::startUp(GLFWwindow* window, const std::string& fontPath, bool useFont,
                   const Settings& current) {
    panel_.startUp(window, fontPath, useFont);
    chosen_ = current;
    saved_ = current;
    wasFocused_ = glfwGetWindowAttrib(window, GLFW_FOCUSED) == GLFW_TRUE;
    // The interface sizes a new panel in its first frame and draws it in its second: both
    // happen here, not in the game's first frames.
    if (started()) {
        for (int i = 0; i < 2; ++i) {
            panel_.beginFrame(false);
            panel_.drawHint(1.0f);
            panel_.render();
        }
    }
}

void Menu::shutDown() {
    panel_.shutDown();
}

void Menu::showStartCard(GameSession& session) {
    session.setWaiting(true);
    // Sized in one frame and drawn from the next: both before the first frame, so the card is
    // the first thing the player sees.
    if (started()) {
        for (int i = 0; i < 2; ++i) {
            panel_.beginFrame(false);
            drawStartCard(session);
            panel_.render();
        }
        screen_ = Screen::StartCard;
    }
}

void Menu::beforeUpdate(GameSession& session, PlayerInput& input) {
    if (GLFWwindow* window = session.world().window) {
        const bool focused = glfwGetWindowAttrib(window, GLFW_FOCUSED) == GLFW_TRUE;
        if (wasFocused_ && !focused && !session.frozen()) {
            session.setPaused(true);
        }
        wasFocused_ = focused;
    }
    if (swallowFire_) {
        swallowFire_ = input.fire;
        input.fire = false;
    }
}

Menu::Screen Menu::screenFor(const GameSession& session) const {
    if (session.waiting()) {
        return Screen::StartCard;
    }
    if (session.paused()) {
        return pausePage(screen_) ? page_ : Screen::Pause;
    }
    return Screen::None;
}

void Menu::draw(GLFWwindow* window, GameSession& session, const glm::mat4& viewProjection,
                const glm::vec3& eye, AudioSystem* audio) {
    const Screen before = screen_;
    screen_ = screenFor(session);
    if (screen_ == Screen::Pause && !pausePage(before)) {
        page_ = Screen::Pause;
    }
    if (!pausePage(screen_)) {
        saveStatus_.clear();
    }
    if (!started()) {
        return;
    }
    const bool appearing = screen_ != before;
    panel_.beginFrame(screen_ != Screen::None);
    drawMarkers(session, viewProjection, eye);
    switch (screen_) {
        case Screen::StartCard:
            drawStartCard(session);
            break;
        case Screen::Pause:
            drawPauseMenu(window, session, appearing);
            break;
        case Screen::Options:
            drawOptions(window, audio, appearing);
            break;
        case Screen::Controls:
            drawControls(appearing);
            break;
        case Screen::None:
            if (session.world().gameState == Playing) {
                panel_.drawHint(hintOpacity(session.world().playTime));
            }
            break;
    }
    panel_.render();
}

void Menu::drawMarkers(const GameSession& session, const glm::mat4& viewProjection,
                       const glm::vec3& eye) {
    const GameWorld& world = session.world();
    const ImGuiIO& io = ImGui::GetIO();
    const glm::vec2 window(io.DisplaySize.x, io.DisplaySize.y);
    const std::vector<int>& eaters = world.events().eaters;
    // Real time, so a pulse keeps its pace whatever the frame rate.
    const float time = static_cast<float>(glfwGetTime());
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    for (size_t i = 0; i < world.trashCans.size(); ++i) {
        const TrashCan& can = *world.trashCans[i];
        const glm::vec3 point = can.position + glm::vec3(0.0f, markers_.heightAboveCan, 0.0f);
        const CanMarkerPlacement placement =
            placeCanMarker(point, eye, viewProjection, window, markers_);
        // A still world does not eat: the last update's eaters are not shown as eating now.
        const int eating = !session.frozen() && i < eaters.size() ? eaters[i] : 0;
        const CanMarkerLook look = canMarkerLook(can.hp, can.startHp, eating, time, markers_);
        drawCanMarker(list, placement, look, static_cast<int>(i) + 1, ImGui::GetFontSize(),
                      markers_);
    }
}

void Menu::drawStartCard(GameSession& session) {
    const ImGuiIO& io = ImGui::GetIO();
    const float fontSize = ImGui::GetFontSize();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(std::min(io.DisplaySize.x * 0.9f, fontSize * 24.0f), 0.0f));
    // Nearly opaque: the card is read before anything else, whatever the street shows behind.
    ImGui::SetNextWindowBgAlpha(0.96f);
    ImGui::Begin("Start", nullptr, kPanelFlags | ImGuiWindowFlags_NoNav);
    if (ImFont* title = panel_.titleFont()) {
        ImGui::PushFont(title);
        ImGui::TextUnformatted("Kelvarn");
        ImGui::PopFont();
    } else {
        ImGui::TextUnformatted("Kelvarn");
    }
    ImGui::Spacing();
    ImGui::TextWrapped("%s", goalText());
    ImGui::Spacing();
    controlsTable();
    ImGui::Spacing();
    ImGui::TextColored(kGreen, "Click or press Enter to play");
    ImGui::End();

    const bool clicked = ImGui::IsMouseClicked(ImGuiMouseButton_Left);
    if (clicked || ImGui::IsKeyPressed(GLFW_KEY_ENTER, false) ||
        ImGui::IsKeyPressed(GLFW_KEY_KP_ENTER, false)) {
        session.setWaiting(false);
        swallowFire_ = clicked;
    }
}

void Menu::drawPauseMenu(GLFWwindow* window, GameSession& session, bool appearing) {
    beginUnderPaused("Pause", 11.0f, appearing);
    if (button("Resume", appearing)) {
        session.setPaused(false);
    }
    if (button("Options", false)) {
        page_ = Screen::Options;
    }
    if (button("Controls", false)) {
        page_ = Screen::Controls;
    }
    if (button("Quit", false) && window != nullptr) {
        glfwSetWindowShouldClose(window, GLFW_TRUE);
    }
    ImGui::End();
}

void Menu::drawControls(bool appearing) {
    beginUnderPaused("Controls", 22.0f, appearing);
    ImGui::TextWrapped("%s", goalText());
    ImGui::Spacing();
    controlsTable();
    ImGui::Spacing();
    if (button("Back", appearing)) {
        page_ = Screen::Pause;
    }
    ImGui::End();
}

void Menu::drawOptions(GLFWwindow* window, AudioSystem* audio, bool appearing) {
    WindowSize screen{chosen_.width, chosen_.height};
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
        if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) {
            screen = {static_cast<unsigned int>(mode->width),
                      static_cast<unsigned int>(mode->height)};
        }
    }
    Settings edited = chosen_;
    const OptionsPanel::Action action =
        panel_.drawOptions(edited, offeredWindowSizes(screen, {chosen_.width, chosen_.height}),
                           saveStatus_, appearing);
    applyOptions(window, edited, audio);
    if (action == OptionsPanel::Action::Save) {
        saveOptions();
    } else if (action == OptionsPanel::Action::Back) {
        saveStatus_.clear();
        page_ = Screen::Pause;
    }
}

void Menu::applyOptions(GLFWwindow* window, const Settings& chosen, AudioSystem* audio) {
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
    if (audio != nullptr && chosen.volume != before.volume) {
        audio->setVolume(chosen.volume);
    }
    if (window != nullptr && (chosen.fullscreen != before.fullscreen ||
                              chosen.width != before.width || chosen.height != before.height)) {
        setWindowMode(window, chosen.fullscreen, {chosen.width, chosen.height});
    }
}

bool Menu::saveOptions() {
    const std::string path = playerSettingsPath();
    if (path.empty()) {
        reportLine("ERROR: Failed to save settings: no home folder to keep them in.");
        saveStatus_ = "Not saved: no home folder to keep the settings in.";
        return false;
    }
    if (!saveSettings(path, settingChanges(chosen_, saved_))) {
        saveStatus_ = "Not saved: " + path + " cannot be written.";
        return false;
    }
    saved_ = chosen_;
    saveStatus_ = "Saved to " + path;
    return true;
}
