#include "app/options_panel.h"

#include "app/render_scale.h"
#include "game/difficulty.h"
#include "input/player_action.h"

#include <GLFW/glfw3.h>

#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

constexpr float kHintFull = 6.0f;  // seconds shown fully
constexpr float kHintFade = 2.0f;  // seconds of fading out after that
constexpr float kFovMin = 30.0f;   // degrees
constexpr float kFovMax = 110.0f;
constexpr float kSensitivityMin = 0.01f;  // degrees per pixel
constexpr float kSensitivityMax = 1.0f;
constexpr float kBrightnessMin = 0.2f;
constexpr float kBrightnessMax = 2.0f;
constexpr int kDifficultyCount = static_cast<int>(std::size(kDifficulties));
// The frame caps offered, frames per second; 0 is none. A cap from the file that is not among
// them shows as the first step off it.
constexpr int kFrameCaps[] = {0, 30, 60, 120, 144, 240, 500};
// The render scale in whole percent, offered in steps of 5.
constexpr int kScaleStep = 5;
constexpr int kScaleMin = static_cast<int>(kMinRenderScale * 100.0f);
constexpr int kScaleMax = static_cast<int>(kMaxRenderScale * 100.0f);
// The options' gap between rows and the padding above and below each control, in font sizes.
constexpr float kOptionsRowGap = 0.2f;
constexpr float kOptionsRowPadding = 0.05f;
constexpr float kFontSizeMin = 15.0f;  // pixels: readable in a 640 x 480 window
constexpr float kFontSizeMax = 68.0f;  // pixels: a 2160-pixel-high window's share
constexpr float kTitleScale = 2.2f;    // the start card's title against the interface's text

// The game's look: the HUD's green on dark ink, square corners and heavy borders like the
// outlines around everything in the street.
void applyStyle(float fontSize) {
    ImGuiStyle& style = ImGui::GetStyle();
    style = ImGuiStyle();
    ImGui::StyleColorsDark(&style);
    style.WindowRounding = 0.0f;
    style.FrameRounding = 0.0f;
    style.GrabRounding = 0.0f;
    style.WindowBorderSize = 3.0f;
    style.FrameBorderSize = 2.0f;
    style.WindowPadding = ImVec2(fontSize * 0.8f, fontSize * 0.6f);
    style.FramePadding = ImVec2(fontSize * 0.4f, fontSize * 0.15f);
    style.ItemSpacing = ImVec2(fontSize * 0.5f, fontSize * 0.25f);
    style.GrabMinSize = fontSize * 0.8f;

    const ImVec4 ink(0.04f, 0.04f, 0.05f, 1.0f);
    const ImVec4 green(0.5f, 0.8f, 0.2f, 1.0f);
    const ImVec4 darkGreen(0.25f, 0.42f, 0.1f, 1.0f);
    ImVec4* colors = style.Colors;
    colors[ImGuiCol_WindowBg] = ImVec4(0.1f, 0.11f, 0.12f, 0.96f);
    colors[ImGuiCol_Border] = ink;
    colors[ImGuiCol_Text] = ImVec4(0.95f, 0.95f, 0.92f, 1.0f);
    colors[ImGuiCol_FrameBg] = ImVec4(0.2f, 0.21f, 0.22f, 1.0f);
    colors[ImGuiCol_FrameBgHovered] = ImVec4(0.27f, 0.29f, 0.3f, 1.0f);
    colors[ImGuiCol_FrameBgActive] = ImVec4(0.3f, 0.34f, 0.3f, 1.0f);
    colors[ImGuiCol_SliderGrab] = green;
    colors[ImGuiCol_SliderGrabActive] = ImVec4(0.65f, 0.95f, 0.3f, 1.0f);
    colors[ImGuiCol_CheckMark] = green;
    colors[ImGuiCol_Button] = darkGreen;
    colors[ImGuiCol_ButtonHovered] = ImVec4(0.35f, 0.58f, 0.14f, 1.0f);
    colors[ImGuiCol_ButtonActive] = green;
    colors[ImGuiCol_Header] = darkGreen;
    colors[ImGuiCol_HeaderHovered] = ImVec4(0.35f, 0.58f, 0.14f, 1.0f);
    colors[ImGuiCol_HeaderActive] = green;
    colors[ImGuiCol_PopupBg] = ImVec4(0.1f, 0.11f, 0.12f, 0.97f);
    colors[ImGuiCol_NavHighlight] = ImVec4(1.0f, 0.85f, 0.2f, 1.0f);
}

bool keyPressed(int key) {
    return ImGui::IsKeyPressed(key, true);
}

// -1, 0 or +1: the arrow keys' step for the row in focus.
int arrowStep() {
    if (!ImGui::IsItemFocused()) {
        return 0;
    }
    return (keyPressed(GLFW_KEY_RIGHT) ? 1 : 0) - (keyPressed(GLFW_KEY_LEFT) ? 1 : 0);
}

// A label in the left column, the control filling the right one but for `valueWidth` pixels
// at its end.
void rowLabel(const char* label, float labelWidth, float valueWidth = 0.0f) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label);
    ImGui::SameLine(labelWidth);
    ImGui::SetNextItemWidth(valueWidth > 0.0f ? -valueWidth : -1.0f);
}

// The value of the control just drawn, beside it.
void valueBeside(const std::string& value) {
    ImGui::SameLine();
    ImGui::TextUnformatted(value.c_str());
}

template <typename... Values>
std::string formatted(const char* format, Values... values) {
    char text[64];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

void stepValue(float& value, float step, float low, float high) {
    const int direction = arrowStep();
    if (direction != 0) {
        // Whole steps, so that repeated presses land on round numbers.
        value =
            std::clamp(std::round(value / step + static_cast<float>(direction)) * step, low, high);
    }
}

std::string sizeName(const WindowSize& size) {
    char text[32];
    std::snprintf(text, sizeof text, "%u x %u", size.width, size.height);
    return text;
}

}  // namespace

bool enterOnItem() {
    return ImGui::IsItemFocused() && (ImGui::IsKeyPressed(GLFW_KEY_ENTER, false) ||
                                      ImGui::IsKeyPressed(GLFW_KEY_KP_ENTER, false));
}

OptionsPanel::~OptionsPanel() {
    shutDown();
}

void OptionsPanel::startUp(GLFWwindow* window, const std::string& fontPath, bool useFont) {
    shutDown();
    window_ = window;
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    // A second panel (another window's) gets its own interface, not the first one's.
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // The game never writes beside its content: no layout file, no log.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NoMouseCursorChange;
    // A held arrow steps on after half a second, so a deliberate press at a low frame rate
    // steps once.
    io.KeyRepeatDelay = 0.5f;
    io.KeyRepeatRate = 0.08f;

    fontBytes_.clear();
    if (useFont) {
        std::ifstream file(fontPath, std::ios::binary);
        fontBytes_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    int height = 0;
    glfwGetWindowSize(window, nullptr, &height);
    buildFonts(interfaceFontSize(height));
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    ImGui_ImplOpenGL3_Init("#version 430 core");
    // Escape belongs to the game (quit, or cancel a key being bound): the interface taking it as
    // "cancel" would drop the keyboard's place in the menu.
    ImGui::GetIO().KeyMap[ImGuiKey_Escape] = -1;
}

void OptionsPanel::buildFonts(float fontSize) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    fontSize_ = fontSize;
    titleFont_ = nullptr;
    // The atlas frees what it is given with its own allocator, each font its own copy.
    auto addFont = [&](float size) -> ImFont* {
        void* data = IM_ALLOC(fontBytes_.size());
        std::copy(fontBytes_.begin(), fontBytes_.end(), static_cast<char*>(data));
        return io.Fonts->AddFontFromMemoryTTF(data, static_cast<int>(fontBytes_.size()), size);
    };
    bool fontLoaded = false;
    if (!fontBytes_.empty()) {
        fontLoaded = addFont(fontSize) != nullptr;
        titleFont_ = fontLoaded ? addFont(std::round(fontSize * kTitleScale)) : nullptr;
        fontLoaded = fontLoaded && titleFont_ != nullptr && io.Fonts->Build();
    }
    if (!fontLoaded) {
        io.Fonts->Clear();
        ImFontConfig config;
        config.SizePixels = fontSize;
        io.Fonts->AddFontDefault(&config);
        config.SizePixels = std::round(fontSize * kTitleScale);
        titleFont_ = io.Fonts->AddFontDefault(&config);
    }
    applyStyle(fontSize);
}

void OptionsPanel::shutDown() {
    if (context_ == nullptr) {
        return;
    }
    ImGui::SetCurrentContext(context_);
    if (framing_) {
        ImGui::EndFrame();
        framing_ = false;
    }
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext(context_);
    context_ = nullptr;
    window_ = nullptr;
}

void OptionsPanel::holdTappedKeys(const ActionFrame& actions) {
    // The interface looks at the keys once a frame, so a tap that goes down and up between two
    // frames (a quick press at a low frame rate) would never reach it: such a key is held down
    // for the one frame after it, one tap after another: a key held for a tap is let up for a
    // frame before the next, or the interface would take the two for one long press. A key held
    // down for real is the interface's own to see. A gamepad's pad and A button reach it the same
    // way, as the arrow keys and Enter. Presses made before the panel showed are dropped.
    ImGuiIO& io = ImGui::GetIO();
    std::vector<int> released;
    for (const int key : heldForTap_) {
        if (glfwGetKey(window_, key) != GLFW_PRESS) {
            io.KeysDown[key] = false;
            released.push_back(key);
        }
    }
    heldForTap_.clear();
    const std::pair<PlayerAction, int> taps[] = {
        {PlayerAction::MenuUp, GLFW_KEY_UP},         {PlayerAction::MenuDown, GLFW_KEY_DOWN},
        {PlayerAction::MenuLeft, GLFW_KEY_LEFT},     {PlayerAction::MenuRight, GLFW_KEY_RIGHT},
        {PlayerAction::MenuConfirm, GLFW_KEY_ENTER},
    };
    for (const auto& [action, key] : taps) {
        int& pending = pendingTaps_[key];
        pending += actions.pressesOf(action);
        if (!wasShown_ || io.KeysDown[key]) {
            pending = 0;
            continue;
        }
        if (pending == 0 || std::find(released.begin(), released.end(), key) != released.end()) {
            continue;
        }
        io.KeysDown[key] = true;
        heldForTap_.push_back(key);
        --pending;
    }
}

void OptionsPanel::beginFrame(bool takesKeys, const ActionFrame& actions) {
    ImGui::SetCurrentContext(context_);
    // Text sized by the window's height: a new size gets fonts rasterised at it, sharp.
    int height = 0;
    glfwGetWindowSize(window_, nullptr, &height);
    if (const float size = interfaceFontSize(height); size != fontSize_) {
        buildFonts(size);
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    holdTappedKeys(actions);
    wasShown_ = takesKeys;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    framing_ = true;
}

OptionsPanel::Action OptionsPanel::drawOptions(Settings& options,
                                               const std::vector<WindowSize>& sizes,
                                               const std::string& status, bool appearing) {
    if (appearing) {
        ImGui::SetNextWindowFocus();
    }
    ImGui::Begin("Options", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoScrollbar);
    const float fontSize = ImGui::GetFontSize();
    // Rows a little closer than elsewhere: in a 640 x 480 window all eleven, both buttons and a
    // line of what Save did fit between "Paused" and the HP line.
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing,
                        ImVec2(style.ItemSpacing.x, fontSize * kOptionsRowGap));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(style.FramePadding.x, fontSize * kOptionsRowPadding));
    // The widest label and a gap: any font, the interface's own too, shows every label whole.
    const float labelWidth = ImGui::CalcTextSize("Mouse sensitivity").x + fontSize * 0.8f;
    Action action = Action::None;

    // Each slider's value stands beside it, where its grab cannot cover it.
    const float valueWidth = ImGui::CalcTextSize("110 degrees").x + fontSize * 0.6f;

    rowLabel("Volume", labelWidth, valueWidth);
    int percent = static_cast<int>(std::lround(options.volume * 100.0f));
    if (ImGui::SliderInt("##volume", &percent, 0, 100, "")) {
        options.volume = static_cast<float>(percent) / 100.0f;
    }
    if (appearing) {
        ImGui::SetItemDefaultFocus();
    }
    if (const int step = arrowStep()) {
        options.volume = static_cast<float>(std::clamp(percent + 5 * step, 0, 100)) / 100.0f;
    }
    valueBeside(formatted("%d %%", static_cast<int>(std::lround(options.volume * 100.0f))));

    rowLabel("Mouse sensitivity", labelWidth, valueWidth);
    ImGui::SliderFloat("##sensitivity", &options.mouseSensitivity, kSensitivityMin, kSensitivityMax,
                       "", ImGuiSliderFlags_Logarithmic);
    stepValue(options.mouseSensitivity, 0.01f, kSensitivityMin, kSensitivityMax);
    valueBeside(formatted("%.2f", options.mouseSensitivity));

    rowLabel("Invert mouse Y", labelWidth);
    ImGui::Checkbox("##invert", &options.invertY);
    if (enterOnItem() || arrowStep() != 0) {
        options.invertY = !options.invertY;
    }

    rowLabel("Raw mouse", labelWidth);
    ImGui::Checkbox("##rawmouse", &options.rawMouse);
    if (enterOnItem() || arrowStep() != 0) {
        options.rawMouse = !options.rawMouse;
    }
    // Without the system's support the setting waits for a machine that has it; the row stays,
    // so the rows below are the same number of steps down everywhere.
    if (glfwRawMouseMotionSupported() != GLFW_TRUE) {
        ImGui::SameLine();
        ImGui::TextDisabled("not on this system");
    }

    rowLabel("Field of view", labelWidth, valueWidth);
    ImGui::SliderFloat("##fov", &options.fov, kFovMin, kFovMax, "");
    stepValue(options.fov, 5.0f, kFovMin, kFovMax);
    valueBeside(formatted("%.0f degrees", options.fov));

    rowLabel("Brightness", labelWidth, valueWidth);
    ImGui::SliderFloat("##brightness", &options.brightness, kBrightnessMin, kBrightnessMax, "");
    stepValue(options.brightness, 0.05f, kBrightnessMin, kBrightnessMax);
    valueBeside(formatted("%.2f", options.brightness));

    rowLabel("Full screen", labelWidth);
    ImGui::Checkbox("##fullscreen", &options.fullscreen);
    if (enterOnItem() || arrowStep() != 0) {
        options.fullscreen = !options.fullscreen;
    }

    rowLabel("Window size", labelWidth);
    const WindowSize current{options.width, options.height};
    const auto at = std::find(sizes.begin(), sizes.end(), current);
    int index = at == sizes.end() ? -1 : static_cast<int>(at - sizes.begin());
    ImGui::BeginDisabled(options.fullscreen);
    if (ImGui::BeginCombo("##size", sizeName(current).c_str())) {
        for (int i = 0; i < static_cast<int>(sizes.size()); ++i) {
            if (ImGui::Selectable(sizeName(sizes[static_cast<size_t>(i)]).c_str(), i == index)) {
                index = i;
            }
        }
        ImGui::EndCombo();
    }
    if (const int step = arrowStep(); step != 0 && !sizes.empty()) {
        index = std::clamp(index + step, 0, static_cast<int>(sizes.size()) - 1);
    }
    ImGui::EndDisabled();
    if (index >= 0 && index < static_cast<int>(sizes.size())) {
        options.width = sizes[static_cast<size_t>(index)].width;
        options.height = sizes[static_cast<size_t>(index)].height;
    }

    rowLabel("Difficulty", labelWidth, valueWidth);
    int level = static_cast<int>(options.difficulty);
    if (ImGui::SliderInt("##difficulty", &level, 0, kDifficultyCount - 1, "",
                         ImGuiSliderFlags_NoInput)) {
        options.difficulty = kDifficulties[std::clamp(level, 0, kDifficultyCount - 1)];
    }
    if (const int step = arrowStep()) {
        options.difficulty = kDifficulties[std::clamp(level + step, 0, kDifficultyCount - 1)];
    }
    valueBeside(difficultyTitle(options.difficulty));

    rowLabel("V-sync", labelWidth);
    ImGui::Checkbox("##vsync", &options.vsync);
    if (enterOnItem() || arrowStep() != 0) {
        options.vsync = !options.vsync;
    }

    rowLabel("Frame cap", labelWidth, valueWidth);
    const auto cap = std::find(std::begin(kFrameCaps), std::end(kFrameCaps), options.maxFps);
    int capIndex = cap == std::end(kFrameCaps) ? 0 : static_cast<int>(cap - std::begin(kFrameCaps));
    const int lastCap = static_cast<int>(std::size(kFrameCaps)) - 1;
    if (ImGui::SliderInt("##framecap", &capIndex, 0, lastCap, "", ImGuiSliderFlags_NoInput)) {
        options.maxFps = kFrameCaps[std::clamp(capIndex, 0, lastCap)];
    }
    if (const int step = arrowStep()) {
        options.maxFps = kFrameCaps[std::clamp(capIndex + step, 0, lastCap)];
    }
    valueBeside(options.maxFps == 0 ? std::string("Off") : formatted("%d FPS", options.maxFps));

    rowLabel("Render scale", labelWidth, valueWidth);
    // Held in whole percent, so that a step lands on the float the file's "0.65" reads as.
    int scale = static_cast<int>(std::lround(options.renderScale * 100.0f));
    if (ImGui::SliderInt("##renderscale", &scale, kScaleMin, kScaleMax, "",
                         ImGuiSliderFlags_NoInput)) {
        const int snapped = static_cast<int>(std::lround(static_cast<double>(scale) / kScaleStep));
        options.renderScale =
            static_cast<float>(std::clamp(snapped * kScaleStep, kScaleMin, kScaleMax)) / 100.0f;
    }
    if (const int step = arrowStep()) {
        const int steps = static_cast<int>(std::lround(static_cast<double>(scale) / kScaleStep));
        options.renderScale =
            static_cast<float>(std::clamp((steps + step) * kScaleStep, kScaleMin, kScaleMax)) /
            100.0f;
    }
    valueBeside(formatted("%d %%", static_cast<int>(std::lround(options.renderScale * 100.0f))));

    ImGui::Spacing();
    // One under the other: Down from the last row always reaches Save, then Back.
    if (ImGui::Button("Save", ImVec2(-1.0f, 0.0f)) || enterOnItem()) {
        action = Action::Save;
    }
    if (ImGui::Button("Back", ImVec2(-1.0f, 0.0f)) || enterOnItem()) {
        action = Action::Back;
    }
    if (!status.empty()) {
        const float room = ImGui::GetContentRegionAvail().x;
        for (const std::string& line : wrapAtSeparators(status, room, [](const std::string& text) {
                 return ImGui::CalcTextSize(text.c_str()).x;
             })) {
            ImGui::TextUnformatted(line.c_str());
        }
    }
    ImGui::PopStyleVar(2);
    ImGui::End();
    return action;
}

void OptionsPanel::drawHint(float opacity, const std::vector<std::string>& lines) {
    if (opacity <= 0.0f) {
        return;
    }
    const float fontSize = ImGui::GetFontSize();
    ImGui::SetNextWindowPos(ImVec2(fontSize * 0.6f, fontSize * 0.6f));
    ImGui::SetNextWindowBgAlpha(0.75f * opacity);
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, opacity);
    ImGui::Begin("Controls", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    for (const std::string& line : lines) {
        ImGui::TextUnformatted(line.c_str());
    }
    ImGui::End();
    ImGui::PopStyleVar();
}

void OptionsPanel::render() {
    ImGui::Render();
    framing_ = false;
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

std::vector<std::string> wrapAtSeparators(const std::string& text, float width,
                                          const std::function<float(const std::string&)>& measure) {
    // Pieces that end just after a space or a '/': a line may break after any of them.
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ' || text[i] == '/') {
            pieces.push_back(text.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < text.size()) {
        pieces.push_back(text.substr(start));
    }
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& piece : pieces) {
        if (!line.empty() && measure(line + piece) > width) {
            lines.push_back(line);
            line.clear();
        }
        line += piece;
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    // A break at a space leaves the space at the line's end, where it is not seen.
    for (std::string& wrapped : lines) {
        while (!wrapped.empty() && wrapped.back() == ' ') wrapped.pop_back();
    }
    return lines;
}

float interfaceFontSize(int windowHeight) {
    return std::clamp(std::round(static_cast<float>(windowHeight) / 32.0f), kFontSizeMin,
                      kFontSizeMax);
}

float hintOpacity(float age) {
    if (age < kHintFull) {
        return 1.0f;
    }
    return std::clamp(1.0f - (age - kHintFull) / kHintFade, 0.0f, 1.0f);
}
