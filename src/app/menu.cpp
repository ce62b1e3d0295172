/*
 * Runs the game's menu on an immediate-mode interface. Each frame, takeActions and beforeUpdate
 * filter the player's input, and draw works out which screen the session calls for and draws it
 * over the cans' markers. The chosen settings live in chosen_, and the last written ones in
 * saved_. applyOptions pushes a change out to the camera, the global settings, the input system,
 * the world, the sound and the window, and saveOptions writes only what differs from saved_. Key
 * rebinding spans frames through binding_, justBound_ and releaseFirst_.
 */
#include "app/menu.h"

#include "app/camera.h"
#include "app/command_line.h"
#include "app/settings_writer.h"
#include "app/window_mode.h"
#include "app/window_size.h"
#include "audio/audio_system.h"
#include "common/console.h"
#include "game/difficulty.h"
#include "game/game_session.h"
#include "game/game_world.h"
#include "input/input_system.h"

#include <GLFW/glfw3.h>

#include <imgui.h>

#include <algorithm>
#include <iterator>

namespace {

const ImVec4 kGreen(0.5f, 0.8f, 0.2f, 1.0f);
constexpr const char* kNewRecordLine = "New record!";

// Fixed, untitled panels that size to their contents, with no scrollbar and nothing kept in
// ImGui's ini file.
constexpr ImGuiWindowFlags kPanelFlags =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoScrollbar;

// The pages reached through the pause menu; the menu keeps its current page only while the screen
// stays among these.
bool pausePage(Menu::Screen screen) {
    return screen == Menu::Screen::Pause || screen == Menu::Screen::Options ||
           screen == Menu::Screen::Controls;
}

}  // namespace

// The width is the window less both side clearances, capped at widthInFonts font sizes, yet never
// under ten font sizes (or the whole window if narrower). With a clearance of 50, a 300-pixel
// window, font 20 and 22 fonts: min(200, 440) = 200, then max(200, min(300, 200)) = 200.
PanelArea panelArea(Menu::Screen screen, glm::vec2 window, float fontSize, float widthInFonts) {
    const MenuLayout layout;
    PanelArea area;
    area.width = std::max(std::min(window.x - 2.0f * layout.sideClearance, fontSize * widthInFonts),
                          std::min(window.x, fontSize * 10.0f));
    // ImGui's y grows downward. The bottom stays clear of the HP line, and the pause menu's top
    // sits pausedHalfHeight below the window's middle, where "Paused" stands.
    area.bottom = window.y - layout.hpClearance;
    if (screen == Menu::Screen::Pause) {
        area.top = window.y * 0.5f + layout.pausedHalfHeight;
    } else if (screen == Menu::Screen::StartCard) {
        area.top = layout.edgeClearance;
    } else {
        area.top = layout.titleClearance;
    }
    // A window too short for the clearances still leaves at least four font heights of panel.
    area.bottom = std::max(area.bottom, area.top + fontSize * 4.0f);
    area.centreX = window.x * 0.5f;
    return area;
}

namespace {

// The next window in `area`: its top edge at the area's top (the start card centred in it), as
// wide as the area, and never taller than it (the rest scrolls).
void placeNext(const PanelArea& area, bool centred) {
    const float height = area.bottom - area.top;
    if (centred) {
        ImGui::SetNextWindowPos(ImVec2(area.centreX, area.top + height * 0.5f), ImGuiCond_Always,
                                ImVec2(0.5f, 0.5f));
    } else {
        ImGui::SetNextWindowPos(ImVec2(area.centreX, area.top), ImGuiCond_Always,
                                ImVec2(0.5f, 0.0f));
    }
    ImGui::SetNextWindowSizeConstraints(ImVec2(area.width, 0.0f), ImVec2(area.width, height));
}

void beginPanel(const char* name, Menu::Screen screen, float widthInFonts, bool appearing) {
    const ImGuiIO& io = ImGui::GetIO();
    placeNext(
        panelArea(screen, {io.DisplaySize.x, io.DisplaySize.y}, ImGui::GetFontSize(), widthInFonts),
        false);
    // Focus is forced only in the frame a screen appears, so keyboard and gamepad navigation start
    // inside the new panel without stealing focus every frame.
    if (appearing) {
        ImGui::SetNextWindowFocus();
    }
    ImGui::Begin(name, nullptr, kPanelFlags);
}

bool button(const char* label, bool focusFirst) {
    // A width of -1 stretches the button across the panel.
    const bool pressed = ImGui::Button(label, ImVec2(-1.0f, 0.0f));
    if (focusFirst) {
        ImGui::SetItemDefaultFocus();
    }
    // Either a click or Enter on the focused item counts as a press.
    return pressed || enterOnItem();
}

// The controls in two columns: the keys, then what they do.
void controlsTable(const Controls& controls) {
    const float keysWidth = ImGui::GetFontSize() * 6.0f;
    for (const std::string& line : controlLines(controls)) {
        // For "WASD    move", gap is 4, keys is "WASD" and what points at "m". A line with no
        // double space shows whole in the keys column with an empty second part.
        const size_t gap = line.find("  ");
        const std::string keys = line.substr(0, gap);
        const size_t what =
            gap == std::string::npos ? line.size() : line.find_first_not_of(' ', gap);
        ImGui::TextUnformatted(keys.c_str());
        ImGui::SameLine(keysWidth);
        // min guards the case where only spaces follow the gap and find_first_not_of returns npos.
        ImGui::TextUnformatted(line.c_str() + std::min(what, line.size()));
    }
}

}  // namespace

void Menu::startUp(GLFWwindow* window, const std::string& fontPath, bool useFont,
                   const Settings& current) {
    panel_.startUp(window, fontPath, useFont);
    chosen_ = current;
    saved_ = current;
    // Recording the focus now means the first beforeUpdate pauses only on a real loss of focus
    // after start-up.
    wasFocused_ = glfwGetWindowAttrib(window, GLFW_FOCUSED) == GLFW_TRUE;
    // The interface sizes a new panel in its first frame and draws it in its second: both
    // happen here, not in the game's first frames.
    if (started()) {
        for (int i = 0; i < 2; ++i) {
            panel_.beginFrame(false);
            panel_.drawHint(1.0f, hintLines(current.controls));
            panel_.render();
        }
    }
}

void Menu::shutDown() {
    panel_.shutDown();
}

void Menu::showStartCard(GameSession& session) {
    // The session waits until the card is dismissed.
    session.setWaiting(true);
    // Sized in one frame and drawn from the next: both before the first frame, so the card is
    // the first thing the player sees.
    if (started()) {
        for (int i = 0; i < 2; ++i) {
            panel_.beginFrame(false);
            drawStartCard(session);
            panel_.render();
        }
        // Recording the screen here keeps the first draw from counting the card as newly
        // appearing.
        screen_ = Screen::StartCard;
    }
}

void Menu::beforeUpdate(GameSession& session, PlayerInput& input) {
    if (GLFWwindow* window = session.world().window) {
        const bool focused = glfwGetWindowAttrib(window, GLFW_FOCUSED) == GLFW_TRUE;
        // Only the change from focused to unfocused pauses, so the player can resume while the
        // window is still unfocused; a frozen session is left as it is.
        if (wasFocused_ && !focused && !session.frozen()) {
            session.setPaused(true);
        }
        wasFocused_ = focused;
    }
    // After the click that dismissed the start card, fire is forced off until that button is
    // released, so the click never becomes a shot.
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
        // A pause page is kept only while the menu is already on one; any other route into the
        // pause lands on the pause menu itself.
        return pausePage(screen_) ? page_ : Screen::Pause;
    }
    return Screen::None;
}

void Menu::draw(GLFWwindow* window, GameSession& session, const glm::mat4& viewProjection,
                const glm::vec3& eye, AudioSystem* audio,
                const std::vector<std::string>& endSummary) {
    const Screen before = screen_;
    screen_ = screenFor(session);
    // Opening the pause from outside resets the page, so it starts at the pause menu and not at
    // the page left open last time.
    if (screen_ == Screen::Pause && !pausePage(before)) {
        page_ = Screen::Pause;
    }
    // Leaving the pause pages forgets the last save message.
    if (!pausePage(screen_)) {
        saveStatus_.clear();
    }
    // Without a started interface nothing is drawn, but the screen and page above are still kept
    // up to date.
    if (!started()) {
        return;
    }
    const bool appearing = screen_ != before;
    // Navigation input reaches the panel only while a screen is shown and no key is being bound.
    // The stored actions serve one frame, then are cleared.
    panel_.beginFrame(screen_ != Screen::None && !binding_, menuActions_);
    menuActions_ = ActionFrame{};
    drawMarkers(session, viewProjection, eye);
    switch (screen_) {
        case Screen::StartCard:
            drawStartCard(session);
            break;
        case Screen::Pause:
            drawPauseMenu(window, session, appearing);
            break;
        case Screen::Options:
            drawOptions(window, session, audio, appearing);
            break;
        case Screen::Controls:
            drawControls(session, appearing);
            break;
        case Screen::None:
            // With no screen shown, a game in play shows the hint, its opacity taken from the play
            // time; an ended game shows the end summary instead.
            if (session.world().gameState == Playing) {
                panel_.drawHint(hintOpacity(session.world().playTime), hintLines(chosen_.controls));
            } else {
                drawEndSummary(endSummary);
            }
            break;
    }
    panel_.render();
}

void Menu::drawMarkers(const GameSession& session, const glm::mat4& viewProjection,
                       const glm::vec3& eye) {
    const GameWorld& world = session.world();
    // Once the game is over its message takes the window; the cans need no finding any more.
    if (world.gameState != Playing) {
        return;
    }
    const ImGuiIO& io = ImGui::GetIO();
    const glm::vec2 window(io.DisplaySize.x, io.DisplaySize.y);
    const std::vector<int>& eaters = world.events().eaters;
    // Real time, so a pulse keeps its pace whatever the frame rate.
    const float time = static_cast<float>(glfwGetTime());
    // In front of every panel: a menu never hides where the cans are.
    ImDrawList* list = ImGui::GetForegroundDrawList();
    for (size_t i = 0; i < world.trashCans.size(); ++i) {
        const TrashCan& can = *world.trashCans[i];
        // Each marker aims at a point heightAboveCan above its can and is numbered from 1 in the
        // order of trashCans.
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
    placeNext(panelArea(Screen::StartCard, {io.DisplaySize.x, io.DisplaySize.y},
                        ImGui::GetFontSize(), 24.0f),
              true);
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
    controlsTable(chosen_.controls);
    ImGui::Spacing();
    // The difficulty of the game about to start: the arrow keys or the buttons change it.
    GameWorld& world = session.world();
    // level and chosen are indices into kDifficulties. A button and an arrow key can both count in
    // one frame, and the clamp keeps the result in range: at index 0, Left plus the left button
    // still gives 0.
    const int level = static_cast<int>(world.nextDifficulty());
    const int last = static_cast<int>(std::size(kDifficulties)) - 1;
    int chosen = level;
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Difficulty");
    ImGui::SameLine(ImGui::GetFontSize() * 6.0f);
    if (ImGui::ArrowButton("##easier", ImGuiDir_Left)) {
        chosen = level - 1;
    }
    ImGui::SameLine();
    ImGui::TextUnformatted(difficultyTitle(world.nextDifficulty()));
    ImGui::SameLine();
    if (ImGui::ArrowButton("##harder", ImGuiDir_Right)) {
        chosen = level + 1;
    }
    chosen += (ImGui::IsKeyPressed(GLFW_KEY_RIGHT, false) ? 1 : 0) -
              (ImGui::IsKeyPressed(GLFW_KEY_LEFT, false) ? 1 : 0);
    chosen = std::clamp(chosen, 0, last);
    if (chosen != level) {
        Settings edited = chosen_;
        edited.difficulty = kDifficulties[chosen];
        // With no window and no sound passed, only the settings, camera, input and world
        // difficulty change.
        applyOptions(nullptr, edited, nullptr, &world);
    }
    ImGui::Spacing();
    ImGui::TextColored(kGreen, "Click or press Enter to play");
    ImGui::End();

    // A click on the difficulty's buttons chooses; anywhere else it starts the game.
    const bool clicked = ImGui::IsMouseClicked(ImGuiMouseButton_Left) && !ImGui::IsAnyItemHovered();
    if (clicked || ImGui::IsKeyPressed(GLFW_KEY_ENTER, false) ||
        ImGui::IsKeyPressed(GLFW_KEY_KP_ENTER, false)) {
        session.setWaiting(false);
        // Only a click is swallowed, since its mouse button may also be fire; starting with Enter
        // leaves fire alone.
        swallowFire_ = clicked;
    }
}

void Menu::drawPauseMenu(GLFWwindow* window, GameSession& session, bool appearing) {
    beginPanel("Pause", Screen::Pause, 11.0f, appearing);
    // The gamepad's back press resumes, as Resume would.
    if (button("Resume", appearing) || backPressed_) {
        session.setPaused(false);
    }
    if (button("Options", false)) {
        page_ = Screen::Options;
    }
    if (button("Controls", false)) {
        page_ = Screen::Controls;
    }
    // Quit only sets the window's close flag.
    if (button("Quit", false) && window != nullptr) {
        glfwSetWindowShouldClose(window, GLFW_TRUE);
    }
    ImGui::End();
}

void Menu::drawControls(GameSession& session, bool appearing) {
    beginPanel("Controls", Screen::Controls, 22.0f, appearing);
    ImGui::TextWrapped("%s", goalText());
    ImGui::Text("Difficulty: %s", difficultyTitle(session.world().difficulty()));
    ImGui::Spacing();
    if (binding_) {
        // Only the prompt: no button stands under the key about to be pressed.
        ImGui::TextColored(kGreen, "Press a key or button for: %s", actionDescription(*binding_));
        ImGui::TextUnformatted("Esc cancels");
        ImGui::End();
        return;
    }
    // A row chosen by the key that was just bound would ask for a key again.
    const bool settled = !releaseFirst_.bound();
    const float keysWidth = ImGui::GetFontSize() * 6.0f;
    for (const PlayerAction action : kBindableActions) {
        ImGui::PushID(static_cast<int>(actionIndex(action)));
        const std::string label = bindingLabel(chosen_.controls.binding(action));
        // Each row's button shows the action's current binding; choosing it starts waiting for a
        // key.
        const bool chosen = ImGui::Button(label.c_str(), ImVec2(keysWidth, 0.0f)) || enterOnItem();
        // Focus goes to the first row when the page appears, or to the row just bound, so keyboard
        // navigation carries on from there.
        if ((appearing && action == kBindableActions.front()) || justBound_ == action) {
            ImGui::SetItemDefaultFocus();
        }
        ImGui::SameLine();
        ImGui::TextUnformatted(actionDescription(action));
        ImGui::PopID();
        if (chosen && settled && input_ != nullptr) {
            binding_ = action;
            // Whatever went down before the prompt is not the answer.
            input_->takeLastPress();
        }
    }
    // justBound_ serves one frame of focus and is then cleared.
    justBound_.reset();
    ImGui::TextUnformatted("mouse        look around");
    ImGui::Spacing();
    // Side by side, so the page and the line a save leaves under it fit a small window.
    const float gap = ImGui::GetStyle().ItemSpacing.x;
    // The three buttons share the row: the available width less the two gaps, split three ways.
    const ImVec2 size((ImGui::GetContentRegionAvail().x - 2.0f * gap) / 3.0f, 0.0f);
    const bool defaults = ImGui::Button("Defaults", size) || enterOnItem();
    ImGui::SameLine();
    const bool save = ImGui::Button("Save", size) || enterOnItem();
    ImGui::SameLine();
    const bool back = ImGui::Button("Back", size) || enterOnItem();
    // Every button waits for settled, so a key just bound and still held cannot also press one.
    if (defaults && settled) {
        Settings edited = chosen_;
        edited.controls.bindings = Controls::defaultBindings();
        // Defaults restores the bindings only and keeps every other option.
        applyOptions(nullptr, edited, nullptr);
    }
    if (save && settled) {
        saveOptions();
    }
    if ((back && settled) || backPressed_) {
        saveStatus_.clear();
        page_ = Screen::Pause;
    }
    if (!saveStatus_.empty()) {
        ImGui::TextWrapped("%s", saveStatus_.c_str());
    }
    ImGui::End();
}

void Menu::takeActions(GameSession& session, ActionFrame& actions) {
    backPressed_ = false;
    // releaseFirst_ is cleared once the key just pressed is up, or when there is no input system
    // to ask.
    if (releaseFirst_.bound() && (input_ == nullptr || !input_->isDown(releaseFirst_))) {
        releaseFirst_ = Binding{};
    }
    if (binding_ && input_ != nullptr) {
        // takeLastPress consumes the press, so each press binds at most once.
        if (const Binding pressed = input_->takeLastPress(); pressed.bound()) {
            bindKey(pressed);
        }
    }
    // While binding, or until the bound key is released, the game receives no actions, so the key
    // is not also a move or a shot.
    if (binding_ || releaseFirst_.bound()) {
        actions = ActionFrame{};
        return;
    }
    // Kept for the panel's navigation in the next draw.
    menuActions_ = actions;
    // The gamepad's B goes back a page, or out of the pause menu, as its Back button would.
    backPressed_ = session.paused() && actions.pressesOf(PlayerAction::MenuBack) > 0;
}

void Menu::bindKey(const Binding& pressed) {
    // The prompt ends on any press, Escape included, and releaseFirst_ holds that key so nothing
    // acts on it until it is let go.
    const PlayerAction action = *binding_;
    binding_.reset();
    justBound_ = action;
    releaseFirst_ = pressed;
    // Escape leaves the key as it was; it never quits from here.
    if (pressed == Binding::key(GLFW_KEY_ESCAPE)) {
        return;
    }
    Settings edited = chosen_;
    Controls& controls = edited.controls;
    // A key another action has goes over to this one, and that action takes this one's old key:
    // no key ever does two things.
    for (const PlayerAction other : kBindableActions) {
        // A swap, not a clash: if this action had Space and another had E, pressing E gives this
        // action E and the other Space.
        if (other != action && controls.binding(other) == pressed) {
            controls.bind(other, controls.binding(action));
        }
    }
    controls.bind(action, pressed);
    applyOptions(nullptr, edited, nullptr);
}

void Menu::drawOptions(GLFWwindow* window, GameSession& session, AudioSystem* audio,
                       bool appearing) {
    // The sizes offered are based on the primary monitor's mode, or on the chosen size when there
    // is no monitor or mode.
    WindowSize screen{chosen_.width, chosen_.height};
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
        if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) {
            screen = {static_cast<unsigned int>(mode->width),
                      static_cast<unsigned int>(mode->height)};
        }
    }
    // A window resized by hand shows its own size: that is the one in force, and the one saved.
    if (window != nullptr && !chosen_.fullscreen && glfwGetWindowMonitor(window) == nullptr) {
        int width = 0;
        int height = 0;
        glfwGetWindowSize(window, &width, &height);
        // A zero size, as an iconified window may report, leaves the chosen size unchanged.
        if (width > 0 && height > 0) {
            chosen_.width = static_cast<unsigned int>(width);
            chosen_.height = static_cast<unsigned int>(height);
        }
    }
    const ImGuiIO& io = ImGui::GetIO();
    placeNext(panelArea(Screen::Options, {io.DisplaySize.x, io.DisplaySize.y}, ImGui::GetFontSize(),
                        21.0f),
              false);
    // Options are edited on a copy and applied every frame; applyOptions touches the sound or the
    // window only when their values actually changed.
    Settings edited = chosen_;
    const OptionsPanel::Action action =
        panel_.drawOptions(edited, offeredWindowSizes(screen, {chosen_.width, chosen_.height}),
                           saveStatus_, appearing);
    applyOptions(window, edited, audio, &session.world());
    if (action == OptionsPanel::Action::Save) {
        saveOptions();
    } else if (action == OptionsPanel::Action::Back || backPressed_) {
        saveStatus_.clear();
        page_ = Screen::Pause;
    }
}

void Menu::drawEndSummary(const std::vector<std::string>& lines) {
    // No summary lines, no panel.
    if (lines.empty()) {
        return;
    }
    // Under the end message and its prompt, which stand just under the window's middle.
    const ImGuiIO& io = ImGui::GetIO();
    // Anchored by its top centre, endMessageClearance below the window's middle.
    ImGui::SetNextWindowPos(
        ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f + MenuLayout().endMessageClearance),
        ImGuiCond_Always, ImVec2(0.5f, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.85f);
    ImGui::Begin("End", nullptr,
                 kPanelFlags | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoNav |
                     ImGuiWindowFlags_NoFocusOnAppearing);
    for (const std::string& line : lines) {
        // Only a last line reading "New record!" is coloured; the same text elsewhere stays plain.
        if (line == lines.back() && line == kNewRecordLine) {
            ImGui::TextColored(kGreen, "%s", line.c_str());
        } else {
            ImGui::TextUnformatted(line.c_str());
        }
    }
    ImGui::End();
}

void Menu::applyOptions(GLFWwindow* window, const Settings& chosen, AudioSystem* audio,
                        GameWorld* world) {
    // before holds the old values, so only a changed volume or window mode is pushed to the sound
    // device or window.
    const Settings before = chosen_;
    chosen_ = chosen;
    // camera and settings are globals read elsewhere; fullscreen, width and height go to chosen_
    // and reach the window only through setWindowMode.
    camera->mouseSensitivity = chosen.mouseSensitivity;
    camera->invertY = chosen.invertY;
    camera->fov = chosen.fov;
    settings.brightness = chosen.brightness;
    settings.volume = chosen.volume;
    settings.mouseSensitivity = chosen.mouseSensitivity;
    settings.invertY = chosen.invertY;
    settings.fov = chosen.fov;
    settings.vsync = chosen.vsync;
    settings.maxFps = chosen.maxFps;
    settings.renderScale = chosen.renderScale;
    settings.difficulty = chosen.difficulty;
    settings.rawMouse = chosen.rawMouse;
    camera->rawMouse = chosen.rawMouse;
    settings.controls = chosen.controls;
    if (input_ != nullptr) {
        input_->setControls(chosen.controls);
        input_->setInvertY(chosen.invertY);
    }
    // A world is passed only where the difficulty should change at once, on the start card and the
    // options page; rebinding passes none.
    if (world != nullptr) {
        world->setDifficulty(chosen.difficulty);
    }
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
    // An empty path means there is no home folder; the failure is both logged and shown on the
    // page.
    if (path.empty()) {
        reportLine("ERROR: Failed to save settings: no home folder to keep them in.");
        saveStatus_ = "Not saved: no home folder to keep the settings in.";
        return false;
    }
    // Only the values that differ from the last saved set are written.
    const SaveOutcome outcome = saveSettings(path, settingChanges(chosen_, saved_));
    if (!outcome) {
        saveStatus_ = "Not saved to " + path + ": " + outcome.reason;
        return false;
    }
    // On success the saved set follows the chosen one, so the next save writes only later changes.
    saved_ = chosen_;
    saveStatus_ = "Saved to " + path;
    return true;
}
