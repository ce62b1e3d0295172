// Every game frees what it made when the next one starts: the driver's objects are counted by
// name, which the resident-memory check cannot see.

#include "game_fixture.h"

#include <glad/gl.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Names the driver hands out are small integers; none of this process's come near the limit.
constexpr GLuint kHighestName = 20000;

struct LiveNames {
    int vertexArrays = 0;
    int buffers = 0;
};

LiveNames liveNames() {
    LiveNames live;
    for (GLuint name = 1; name <= kHighestName; ++name) {
        live.vertexArrays += glIsVertexArray(name) ? 1 : 0;
        live.buffers += glIsBuffer(name) ? 1 : 0;
    }
    return live;
}

using RestartOwnershipTest = GameFixture;

TEST_F(RestartOwnershipTest, TwentyRestartsLeaveNoVertexArrayOrBufferBehind) {
    // Played a little first, so the particles have drawn and every lazily made object exists.
    auto play = [this] {
        for (int frame = 0; frame < 5; ++frame) world->update(kFrame, PlayerInput{});
        world->draw(glm::mat4(1.0f), true);
    };
    play();
    const LiveNames before = liveNames();
    ASSERT_GT(before.vertexArrays, 0);
    for (int game = 0; game < 20; ++game) {
        world->restart();
        play();
    }
    const LiveNames after = liveNames();
    EXPECT_EQ(after.vertexArrays, before.vertexArrays);
    EXPECT_EQ(after.buffers, before.buffers);
}

}  // namespace
