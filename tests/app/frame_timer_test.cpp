#include "app/frame_timer.h"

#include <gtest/gtest.h>

namespace {

TEST(FpsTitle, FloatStreamFormatting) {
    EXPECT_EQ(fpsTitle(60.0f), "Kelvarn [60 FPS]");
    EXPECT_EQ(fpsTitle(158.59237f), "Kelvarn [158.592 FPS]");
    EXPECT_EQ(fpsTitle(0.5f), "Kelvarn [0.5 FPS]");
}

}  // namespace
