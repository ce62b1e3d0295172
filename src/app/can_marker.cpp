#include "app/can_marker.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float kTwoPi = 6.2831853f;
// A pulse brightens a marker this much at its peak (a factor on the colour's distance to white).
constexpr float kPulseBrightening = 0.7f;
// Bar height as a share of its width.
constexpr float kBarAspect = 0.2f;

// Amber: it stands out from the street and is not the green of the game's own lines of text.
const glm::vec3 kFillColour{1.0f, 0.74f, 0.12f};
const glm::vec3 kEmptyColour{0.62f, 0.62f, 0.6f};
const ImU32 kInk = IM_COL32(10, 10, 13, 230);

ImU32 colour(const glm::vec3& c, float brightness, float alpha = 1.0f) {
    // Brighter means nearer white, so the hue stays and a pulse shows without colour vision.
    const glm::vec3 lit = c + (glm::vec3(1.0f) - c) * std::clamp(brightness - 1.0f, 0.0f, 1.0f);
    return ImGui::ColorConvertFloat4ToU32(ImVec4(lit.r, lit.g, lit.b, alpha));
}

ImVec2 at(glm::vec2 p) {
    return ImVec2(p.x, p.y);
}

void drawBar(ImDrawList* list, glm::vec2 centre, float width, const CanMarkerLook& look) {
    const glm::vec2 half(width * 0.5f, std::max(4.0f, width * kBarAspect * 0.5f));
    const glm::vec2 low = centre - half;
    const glm::vec2 high = centre + half;
    const float border = look.pulsing ? 4.0f : 2.0f;
    list->AddRectFilled(at(low - glm::vec2(border)), at(high + glm::vec2(border)), kInk);
    if (look.empty) {
        // Hollow and crossed out: an emptied can reads as such in any colour vision.
        list->AddRect(at(low), at(high), colour(kEmptyColour, 1.0f), 0.0f, 0, 2.0f);
        list->AddLine(at(low), at(high), colour(kEmptyColour, 1.0f), 2.0f);
        return;
    }
    const float filled = low.x + (high.x - low.x) * look.fill;
    list->AddRectFilled(at(low), ImVec2(filled, high.y), colour(kFillColour, look.brightness));
}

}  // namespace

CanMarkerPlacement placeCanMarker(const glm::vec3& point, const glm::vec3& eye,
                                  const glm::mat4& viewProjection, glm::vec2 window,
                                  const CanMarkerSettings& settings) {
    CanMarkerPlacement placement;
    const glm::vec4 clip = viewProjection * glm::vec4(point, 1.0f);
    const glm::vec2 centre = window * 0.5f;
    // Clip space has y up, the window y down.
    glm::vec2 toward(clip.x, -clip.y);
    if (clip.w > 0.0f) {
        const glm::vec2 ndc = toward / clip.w;
        const glm::vec2 onWindow = centre + ndc * centre;
        const bool inside =
            onWindow.x >= settings.edgeMargin && onWindow.x <= window.x - settings.edgeMargin &&
            onWindow.y >= settings.edgeMargin && onWindow.y <= window.y - settings.bottomClearance;
        if (inside) {
            const float distance = std::max(glm::length(point - eye), settings.nearDistance);
            placement.inView = true;
            placement.position = onWindow;
            placement.width = std::max(settings.smallestWidth,
                                       settings.largestWidth * settings.nearDistance / distance);
            return placement;
        }
    }
    // Behind the eye the clip coordinates keep the point's side (w only flips the division), so
    // they point the short way round. Straight behind, the arrow points down: turn around.
    glm::vec2 direction = toward * centre;
    if (glm::length(direction) < 1e-6f * (window.x + window.y)) {
        direction = glm::vec2(0.0f, 1.0f);
    }
    direction = glm::normalize(direction);
    const float halfWidth = std::max(centre.x - settings.edgeMargin, 0.0f);
    const float up = std::max(centre.y - settings.edgeMargin, 0.0f);
    const float down = std::max(centre.y - settings.bottomClearance, 0.0f);
    float reach = 1e30f;
    if (std::abs(direction.x) > 1e-6f) {
        reach = std::min(reach, halfWidth / std::abs(direction.x));
    }
    if (std::abs(direction.y) > 1e-6f) {
        reach = std::min(reach, (direction.y < 0.0f ? up : down) / std::abs(direction.y));
    }
    placement.position = centre + direction * reach;
    placement.direction = direction;
    placement.width = settings.smallestWidth;
    return placement;
}

CanMarkerLook canMarkerLook(int hp, int startHp, int eaters, float time,
                            const CanMarkerSettings& settings) {
    CanMarkerLook look;
    look.fill = startHp > 0
                    ? std::clamp(static_cast<float>(hp) / static_cast<float>(startHp), 0.0f, 1.0f)
                    : 0.0f;
    look.empty = hp <= 0;
    look.pulsing = eaters > 0 && !look.empty;
    if (look.pulsing && settings.pulsePeriod > 0.0f) {
        const float phase =
            std::fmod(std::max(time, 0.0f), settings.pulsePeriod) / settings.pulsePeriod;
        const float wave = 0.5f - 0.5f * std::cos(kTwoPi * phase);
        look.size = 1.0f + settings.pulseGrowth * wave;
        look.brightness = 1.0f + kPulseBrightening * wave;
    }
    return look;
}

void drawCanMarker(ImDrawList* list, const CanMarkerPlacement& placement, const CanMarkerLook& look,
                   int number, float fontSize, const CanMarkerSettings& settings) {
    const std::string label = std::to_string(number);
    const ImVec2 labelSize = ImGui::CalcTextSize(label.c_str());
    if (placement.inView) {
        const float width = placement.width * look.size;
        drawBar(list, placement.position, width, look);
        // The can's number to the bar's left, so the two cans are told apart.
        const ImVec2 labelAt(placement.position.x - width * 0.5f - labelSize.x - fontSize * 0.4f,
                             placement.position.y - labelSize.y * 0.5f);
        list->AddText(labelAt, colour(kFillColour, look.brightness), label.c_str());
        return;
    }
    const glm::vec2 d = placement.direction;
    const glm::vec2 side(-d.y, d.x);
    const float size = settings.arrowSize * look.size;
    const glm::vec2 tip = placement.position + d * size;
    const glm::vec2 left = placement.position - d * (size * 0.6f) + side * (size * 0.8f);
    const glm::vec2 right = placement.position - d * (size * 0.6f) - side * (size * 0.8f);
    const float border = look.pulsing ? 5.0f : 3.0f;
    list->AddTriangleFilled(at(tip + d * border), at(left - d * border + side * border),
                            at(right - d * border - side * border), kInk);
    if (look.empty) {
        list->AddTriangle(at(tip), at(left), at(right), colour(kEmptyColour, 1.0f), 2.0f);
    } else {
        list->AddTriangleFilled(at(tip), at(left), at(right), colour(kFillColour, look.brightness));
    }
    // The number and a small bar of the can's hit points stand inward of the arrow.
    const float barWidth = settings.smallestWidth;
    const float behind = size * 0.6f + border + 6.0f + std::abs(d.x) * barWidth * 0.5f +
                         std::abs(d.y) * (labelSize.y + 8.0f);
    const glm::vec2 inward = placement.position - d * behind;
    drawBar(list, inward + glm::vec2(0.0f, labelSize.y * 0.5f + 4.0f), barWidth, look);
    list->AddRectFilled(ImVec2(inward.x - labelSize.x * 0.5f - 3.0f, inward.y - labelSize.y),
                        ImVec2(inward.x + labelSize.x * 0.5f + 3.0f, inward.y), kInk);
    list->AddText(ImVec2(inward.x - labelSize.x * 0.5f, inward.y - labelSize.y),
                  colour(kFillColour, look.brightness), label.c_str());
}
