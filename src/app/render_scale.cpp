#include "app/render_scale.h"

#include <algorithm>
#include <cmath>

float clampedRenderScale(float scale) {
    if (std::isnan(scale)) {
        return kMaxRenderScale;
    }
    return std::clamp(scale, kMinRenderScale, kMaxRenderScale);
}

PictureSize scaledPictureSize(int width, int height, float scale) {
    // The steps the options offer, such as 0.65, are no floats: taken to a millionth, the scale
    // rounds a side as its decimal would, so 10 pixels at 0.65 give 7 and not 6.
    const double s = std::round(static_cast<double>(clampedRenderScale(scale)) * 1e6) / 1e6;
    const auto side = [s](int pixels) {
        return std::max(1, static_cast<int>(std::lround(static_cast<double>(pixels) * s)));
    };
    return {side(width), side(height)};
}
