/*
 * Sizes the game's window against a screen. `fitWindowToScreen` shrinks a size by a single factor
 * until it fits. `windowSizeFor` uses that to pick the opening size. `offeredWindowSizes` lists
 * the choices an options list can show.
 */
#include "app/window_size.h"

#include <algorithm>
#include <cmath>

WindowSize fitWindowToScreen(WindowSize wanted, WindowSize screen) {
    if (wanted.width <= screen.width && wanted.height <= screen.height) {
        return wanted;
    }
    // The smaller ratio decides, so both sides fit. For example, 2560x1600 on a 1920x1080 screen
    // gives min(0.75, 0.675) = 0.675, and the result is 1728x1080.
    const double scale =
        std::min(static_cast<double>(screen.width) / static_cast<double>(wanted.width),
                 static_cast<double>(screen.height) / static_cast<double>(wanted.height));
    // Rounded down, so the fitted side never exceeds the screen's.
    auto side = [scale](unsigned int length, unsigned int limit) {
        // The tiny epsilon stops a product that lands a hair below a whole number from flooring
        // one pixel short. The clamp keeps each side between 1 and the screen's side.
        const double scaled = std::floor(static_cast<double>(length) * scale + 1e-9);
        return std::clamp(static_cast<unsigned int>(scaled), 1u, std::max(limit, 1u));
    };
    return {side(wanted.width, screen.width), side(wanted.height, screen.height)};
}

WindowSizeChoice windowSizeFor(WindowSize wanted, WindowSize screen, bool fullscreen) {
    const WindowSize fitted = fitWindowToScreen(wanted, screen);
    // An unchanged result means no scaling happened.
    if (fitted == wanted) {
        return {wanted, false};
    }
    return {fullscreen ? screen : fitted, true};
}

std::vector<WindowSize> offeredWindowSizes(WindowSize screen, WindowSize current) {
    static const WindowSize kCommon[] = {{640, 480},   {800, 600},  {1024, 768}, {1280, 720},
                                         {1280, 1024}, {1366, 768}, {1600, 900}, {1920, 1080},
                                         {2560, 1440}, {3840, 2160}};
    std::vector<WindowSize> sizes;
    for (const WindowSize& size : kCommon) {
        if (size.width <= screen.width && size.height <= screen.height) {
            sizes.push_back(size);
        }
    }
    // The current size is added when it is not a common size or does not fit the screen, so the
    // list always holds it. The sort then orders by width, and by height for equal widths.
    if (std::find(sizes.begin(), sizes.end(), current) == sizes.end()) {
        sizes.push_back(current);
    }
    std::sort(sizes.begin(), sizes.end(), [](const WindowSize& a, const WindowSize& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    return sizes;
}
