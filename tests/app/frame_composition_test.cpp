#include "app/frame_composition.h"

#include "app/camera.h"
#include "app/hud.h"
#include "app/settings.h"
#include "render/model.h"
#include "support/game_folder.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>

namespace {

TEST(HpText, WholeNumbersWithoutDecimals) {
    EXPECT_EQ(hpText(2000.0f), "HP: 2000");
    EXPECT_EQ(hpText(1999.0f), "HP: 1999");
    EXPECT_EQ(hpText(0.0f), "HP: 0");
}

TEST(FrameCompositionDrawing, FirstFrameDrawsEveryObjectAndLaterOnesOnlyThoseInView) {
    GlContext gl;
    GameFolder folder;
    const Settings saved = settings;
    settings = Settings{};
    settings.audioEnabled = false;
    createCamera(settings);
    keyframePairing = true;
    {
        FrameComposition frame;
        frame.startUp(gl.window());
        // Straight up at the sky: not one object of the level is in view.
        camera->pitch = camera->maxPitch;
        camera->updateCameraVectors();
        const GameWorld& world = *frame.gameWorld;
        const int objects =
            static_cast<int>(world.raccoons.size() + world.trashCans.size() + world.crates.size());
        for (int drawn : {objects, 0}) {
            frame.beginFrame();
            EXPECT_EQ(frame.drawWorld(), drawn);
        }
        frame.releaseGraphics();
        frame.releaseWorld();
    }
    delete camera;
    camera = nullptr;
    settings = saved;
}

}  // namespace
