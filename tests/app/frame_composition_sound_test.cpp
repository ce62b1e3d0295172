// The frame composition makes the game's sound only when the settings ask for it.

#include "app/camera.h"
#include "app/frame_composition.h"
#include "app/settings.h"
#include "render/model.h"
#include "support/game_folder.h"
#include "support/gl_context.h"
#include "support/test_util.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(FrameCompositionSound, OpensTheDeviceOnlyWhenSoundIsEnabled) {
    GlContext gl;
    GameFolder folder;
    const Settings saved = settings;
    for (bool enabled : {false, true}) {
        settings = Settings{};
        settings.audioEnabled = enabled;
        createCamera(settings);
        keyframePairing = true;
        testing::internal::CaptureStdout();
        {
            FrameComposition frame;
            frame.startUp(gl.window());
            EXPECT_EQ(frame.gameSounds != nullptr, enabled);
            EXPECT_EQ(frame.audio != nullptr && frame.audio->active(), enabled);
            frame.renderFrame(gl.window());
            frame.releaseGraphics();
            frame.releaseWorld();
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "enabled " << enabled;
        delete camera;
        camera = nullptr;
    }
    settings = saved;
}

}  // namespace
