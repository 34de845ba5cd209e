// The level's voice controller on the embedded voice relay: both players enter the room's
// voice room with the speaker on, and what one says into the microphone the other hears.
#include <gtest/gtest.h>

#include "LevelGame.h"
#include "ToneDevice.h"
#include "chat/ConferenceApp.h"
#include "platform/ui/UiImage.h"
#include "platform/voice/VoiceService.h"

namespace hh::test {
namespace {

struct VoiceGame : Game {
    VoiceGame(const char* name, double hz) : Game(name) {
        world.service<VoiceService>().setDeviceFactory([this, hz] {
            auto d = std::make_unique<ToneDevice>(hz);
            device = d.get();
            return d;
        });
    }
    ConferenceApp* voice() { return world.findFirst<ConferenceApp>(); }
    bool entered() {
        auto* client = world.service<VoiceService>().client();
        return client && client->isRoomEntered() && voice() && !voice()->isFinish;
    }
    ToneDevice* device = nullptr;
};

TEST(VoiceInLevel, TwoPlayersShareTheRoomsVoiceRoomAndHearEachOther) {
    VoiceGame a("a", 440), b("b", 0);
    LocalRoom hostRoom(a.world, "Playground", 0);
    std::string error;
    ASSERT_TRUE(hostRoom.start(error)) << error;
    a.world.scenes().load("Playground");
    LocalRoom joinRoom(b.world, "Playground", hostRoom.port());
    ASSERT_TRUE(joinRoom.start(error)) << error;
    b.world.scenes().load("Playground");
    ASSERT_TRUE(runUntil({&a, &b}, [&] { return a.entered() && b.entered(); }));
    for (VoiceGame* g : {&a, &b}) {
        EXPECT_TRUE(g->world.log().contains("初始化成功"));
        EXPECT_TRUE(g->world.log().contains("进入房间回调2222222222222222220,"));
        EXPECT_TRUE(g->world.log().contains("房间名: 本地-Playground"));
        // Entered with the speaker on and the microphone off, the icons showing it.
        EXPECT_TRUE(g->voice()->IsEarpiece);
        EXPECT_FALSE(g->voice()->IsMicrophone);
        EXPECT_EQ(g->voice()->Earpiece->spriteName(), "ui.button");
        EXPECT_EQ(g->voice()->Microphone->spriteName(), "ui.panel");
        EXPECT_EQ(g->voice()->Openid.size(), 10u);
    }
    EXPECT_NE(a.voice()->Openid, b.voice()->Openid);

    // A's microphone button; B hears the tone and is told who talks.
    a.voice()->SetMute();
    EXPECT_TRUE(a.voice()->IsMicrophone);
    ASSERT_TRUE(runUntil({&a, &b}, [&] { return b.device->played().size() > 48000; }));
    EXPECT_NEAR(measuredHz(b.device->played()), 440, 8);
    EXPECT_TRUE(b.world.log().contains("有人在说话+" + a.voice()->Openid));
    EXPECT_TRUE(a.world.log().contains("新成员进入房间+" + b.voice()->Openid) ||
                b.world.log().contains("新成员进入房间+" + a.voice()->Openid));

    // Hanging up stops the microphone at once and leaves the voice room.
    a.voice()->SetVoice();
    EXPECT_FALSE(a.device->capturing());
    ASSERT_TRUE(runUntil({&a, &b}, [&] { return !a.voice()->isFinish; }));
    EXPECT_FALSE(a.world.service<VoiceService>().client()->isRoomEntered());

    // The microphone button outside the voice room enters it with both switches on; a second
    // press while entering is ignored.
    a.voice()->SetMute();
    a.voice()->SetMute();
    ASSERT_TRUE(runUntil({&a, &b}, [&] { return a.entered(); }));
    EXPECT_TRUE(a.voice()->IsMicrophone);
    EXPECT_TRUE(a.voice()->IsEarpiece);
    EXPECT_TRUE(a.device->capturing());
}

TEST(VoiceInLevel, WithoutAVoiceRelayTheControllerReportsItAndTheLevelGoesOn) {
    Game alone("alone");
    alone.world.scenes().load("Playground");
    alone.world.runFrames(5, 1.0 / 60);
    auto* voice = alone.world.findFirst<ConferenceApp>();
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(alone.world.log().contains("初始化失败"));
    voice->SetMute();
    voice->SetVoice();
    alone.world.runFrames(5, 1.0 / 60);
    EXPECT_FALSE(voice->IsMicrophone);
}

}  // namespace
}  // namespace hh::test
