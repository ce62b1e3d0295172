// Renders the game's look-judging views without a window manager, a mouse or a clock: the seven
// views of scripts/screenshots and the end of an idle game, each from an exact camera pose at an
// exact moment of a game run with fixed 1/60 s frames. The pictures depend only on the code and
// the content, so two builds can be compared pixel by pixel (scripts/compare-views).
//
// Usage, from a build folder beside ../assets: kelvarn_views OUTPUT_DIR [RENDER_SCALE]
// RENDER_SCALE (0.5 to 1) draws the street at that share of the window instead of the settings'.

#include "app/camera.h"
#include "app/frame_composition.h"
#include "app/frame_timer.h"
#include "app/render_scale.h"
#include "app/settings.h"
#include "support/gl_context.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;  // seconds
// The clock at frame 0, seconds: past any start-up, so the clock never runs back (the interface
// refuses a frame of negative length), and a whole number of the raccoons' 2 s strides.
constexpr double kClockStart = 600.0;

struct View {
    const char* name;
    int frame;  // frames of 1/60 s since the start
    glm::vec3 position;
    float yaw;    // degrees
    float pitch;  // degrees
};

// Where scripts/screenshots stands and looks, at about the moments it takes its pictures.
const View kViews[] = {
    {"view-start", 60, {-28.0f, 3.0f, 0.0f}, -90.0f, 0.0f},
    {"view-street", 75, {-28.0f, 3.0f, 0.0f}, 0.0f, 0.0f},
    {"view-south", 90, {-28.0f, 3.0f, 0.0f}, 90.0f, 0.0f},
    {"view-west", 105, {-28.0f, 3.0f, 0.0f}, 180.0f, 0.0f},
    {"closeup-crate", 300, {-28.0f, 3.0f, 5.5f}, 90.0f, -25.0f},
    {"closeup-raccoon", 900, {6.0f, 3.0f, 6.0f}, 37.0f, -12.0f},
    {"closeup-can", 1320, {-40.84f, 3.0f, -13.29f}, -157.6f, -25.0f},
    // Both cans are empty well before a minute: the loss message over the start view.
    {"end-loss", 3600, {-28.0f, 3.0f, 0.0f}, -90.0f, 0.0f},
};

bool writeView(const std::string& path, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    char* scaleEnd = nullptr;
    const float scale = argc == 3 ? std::strtof(argv[2], &scaleEnd) : 1.0f;
    if (argc < 2 || argc > 3 ||
        (argc == 3 &&
         (*scaleEnd != '\0' || !(scale >= kMinRenderScale) || !(scale <= kMaxRenderScale)))) {
        std::fprintf(stderr,
                     "usage: %s OUTPUT_DIR [RENDER_SCALE] (0.5 to 1; run from a build folder "
                     "beside ../assets)\n",
                     argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);

    settings = loadSettings();
    if (argc == 3) {
        settings.renderScale = scale;
    }
    createCamera(settings);
    const int width = static_cast<int>(settings.width);
    const int height = static_cast<int>(settings.height);
    GlContext gl(width, height, false, settings);
    glEnable(GL_DEPTH_TEST);

    FrameComposition frame;
    frame.startUp(gl.window());

    int done = 0;
    for (const View& view : kViews) {
        // Between pictures the world runs on its own, undrawn; the camera does not touch it.
        for (; done + 1 < view.frame; ++done) {
            frame.gameWorld->update(kFrameTime, PlayerInput{});
        }
        camera->position = view.position;
        camera->yaw = view.yaw;
        camera->pitch = view.pitch;
        camera->updateCameraVectors();
        glfwSetTime(kClockStart + static_cast<double>(view.frame) * kFrameTime);
        deltaTime = kFrameTime;
        frame.renderFrame(gl.window());
        ++done;
        glFinish();
        const std::string path = (out / (std::string(view.name) + ".png")).string();
        if (!writeView(path, width, height)) {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    frame.releaseGraphics();
    frame.releaseWorld();
    return 0;
}
