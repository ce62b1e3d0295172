#include "app/frame_timer.h"

#include "support/gl_context.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <gtest/gtest.h>

namespace {

TEST(FpsTitle, FloatStreamFormatting) {
    EXPECT_EQ(fpsTitle(60.0f), "Kelvarn [60 FPS]");
    EXPECT_EQ(fpsTitle(158.59237f), "Kelvarn [158.592 FPS]");
    EXPECT_EQ(fpsTitle(0.5f), "Kelvarn [0.5 FPS]");
}

// However long the start took, the world's first frame brings one frame's time: with the
// start-up's seconds the raccoons would be well down the street before the first picture.
TEST(FrameClock, TheFirstFrameIsTimedFromTheClocksStartNotFromTheStartUp) {
    GlContext gl;
    const double clock = glfwGetTime();
    const struct {
        double loaded;  // GLFW's clock when loading ends, seconds
        double frame;   // when the first frame begins
    } cases[] = {{3.0, 3.02}, {12.0, 12.05}, {90.0, 90.1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loaded);
        glfwSetTime(c.loaded);
        startFrameClock();
        glfwSetTime(c.frame);
        updateDeltaTime();
        EXPECT_NEAR(deltaTime, c.frame - c.loaded, 0.25);
        EXPECT_EQ(frameCount, 0);
        EXPECT_GE(lastFpsTime, static_cast<float>(c.loaded));
    }
    glfwSetTime(clock);
}

}  // namespace
