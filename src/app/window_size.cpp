#include "app/window_size.h"

#include <algorithm>
#include <cmath>

WindowSize fitWindowToScreen(WindowSize wanted, WindowSize screen) {
    if (wanted.width <= screen.width && wanted.height <= screen.height) {
        return wanted;
    }
    const double scale =
        std::min(static_cast<double>(screen.width) / static_cast<double>(wanted.width),
                 static_cast<double>(screen.height) / static_cast<double>(wanted.height));
    // Rounded down, so the fitted side never exceeds the screen's.
    auto side = [scale](unsigned int length, unsigned int limit) {
        const double scaled = std::floor(static_cast<double>(length) * scale + 1e-9);
        return std::clamp(static_cast<unsigned int>(scaled), 1u, std::max(limit, 1u));
    };
    return {side(wanted.width, screen.width), side(wanted.height, screen.height)};
}
