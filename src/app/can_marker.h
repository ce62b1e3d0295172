#pragma once

#include <glm/glm.hpp>

struct ImDrawList;

/// How the cans' markers look and where they may go.
struct CanMarkerSettings {
    float heightAboveCan = 1.7f;  ///< world units above a can's origin where its bar floats
    float edgeMargin = 30.0f;     ///< pixels between an edge arrow's centre and the window's side
    float bottomClearance = 110.0f;  ///< pixels above the bottom kept free for the HP line
    float nearDistance = 5.0f;       ///< world units; nearer, the bar has its largest width
    float largestWidth = 96.0f;      ///< pixels
    float smallestWidth = 40.0f;     ///< pixels; the bar never shrinks below it, however far
    float arrowSize = 22.0f;         ///< pixels from an edge arrow's centre to its tip
    float pulsePeriod = 0.5f;        ///< seconds per pulse while raccoons eat
    float pulseGrowth = 0.45f;       ///< share of its size a marker gains at a pulse's peak
};

/// Where a can's marker goes this frame. Window pixels, origin at the top left, y down (as the
/// interface draws).
struct CanMarkerPlacement {
    bool inView = false;       ///< a bar above the can; otherwise an arrow at the window's edge
    glm::vec2 position{0.0f};  ///< the bar's centre, or the arrow's centre
    glm::vec2 direction{0.0f, 1.0f};  ///< where an edge arrow points (unit length)
    float width = 0.0f;               ///< the bar's width, pixels
};

/// Places the marker for a can whose bar floats at `point` (world units), seen from `eye`
/// through `viewProjection` in a `window`-sized window (pixels). A point in front of the eye and
/// inside the window, clear of its margins, gets its bar there, sized by distance; any other gets
/// an arrow on the window's edge in the direction of the point, the short way round when it is
/// behind the player.
CanMarkerPlacement placeCanMarker(const glm::vec3& point, const glm::vec3& eye,
                                  const glm::mat4& viewProjection, glm::vec2 window,
                                  const CanMarkerSettings& settings = {});

/// How a can's marker looks this frame.
struct CanMarkerLook {
    float fill = 1.0f;        ///< share of its hit points left, 0 to 1
    float size = 1.0f;        ///< factor on the marker's size (grows and shrinks in a pulse)
    float brightness = 1.0f;  ///< factor on its colour (brighter in a pulse)
    bool pulsing = false;     ///< raccoons ate from it in the last update
    bool empty = false;       ///< no hit points left: drawn hollow
};

/// The look of a can holding `hp` of `startHp` hit points that `eaters` raccoons ate from in the
/// last update, `time` seconds into the pulse's clock.
CanMarkerLook canMarkerLook(int hp, int startHp, int eaters, float time,
                            const CanMarkerSettings& settings = {});

/// Draws one marker, numbered `number`, into `drawList`.
void drawCanMarker(ImDrawList* drawList, const CanMarkerPlacement& placement,
                   const CanMarkerLook& look, int number, float fontSize,
                   const CanMarkerSettings& settings = {});
