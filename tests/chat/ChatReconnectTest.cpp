// A game's chat connection that drops is made again and joins its channels anew; one the
// service refused is left alone.
#include <gtest/gtest.h>

#include <ctime>

#include "ChatLoopback.h"
#include "platform/net/chat/ChatService.h"
#include "platform/net/protocol/SessionTicket.h"

namespace hh::test {
namespace {

// Subscribes on every connect and not just once, which is how a connection made again gets its
// channel back. The counters let a test tell a new connection from a new join.
struct Rejoiner : net::chat::ChatListener {
    ChatService* service = nullptr;
    int connects = 0, drops = 0, joins = 0;
    void onChatConnected() override {
        ++connects;
        service->client()->subscribe("房间", 10);
    }
    void onChatDisconnected(const std::string&) override { ++drops; }
    void onSubscribed(const std::string&) override { ++joins; }
};

// Holds the service side and one game. `net` comes first because its port must be bound before the
// chat service can be configured with it.
struct Fixture {
    ChatLoopback net;
    World world{WorldOptions::temporary("chat-reconnect")};
    Rejoiner game;
    ChatService& service = world.service<ChatService>();

    explicit Fixture(const std::string& secret) {
        // The ticket runs for 600 seconds of real time, independent of the manual clock in `net`.
        std::string ticket = net::issueTicket(
            {"u-g", "游戏", static_cast<int64_t>(std::time(nullptr)) + 600}, secret);
        service.configure({"127.0.0.1", net.host->boundPort(), ticket});
        // Must be set before the listener is attached, since onChatConnected() goes through it.
        game.service = &service;
        EXPECT_NE(service.open("游戏"), nullptr);
        service.setListener(&game);
    }
    bool frames(
        int count, const std::function<bool()>& done = [] { return false; }) {
        // Each turn pumps the service and then runs a game frame of 1/60 second. Without a
        // condition all `count` turns run and the result is false.
        for (int i = 0; i < count && !done(); ++i) {
            net.pass();
            world.runFrame(1.0 / 60);
        }
        return done();
    }
};

TEST(ChatReconnect, ADroppedLinkIsMadeAgainAfterAPauseAndTheChannelComesBackWithItsHistory) {
    Fixture f(kChatSecret);
    ASSERT_TRUE(f.net.started);
    ASSERT_TRUE(f.frames(400, [&] { return f.game.joins == 1; }));
    auto& other = f.net.connect(net::issueTicket(
        {"u-o", "别人", static_cast<int64_t>(std::time(nullptr)) + 600}, kChatSecret));
    ASSERT_TRUE(f.net.runUntil([&] { return other->connected(); }));
    other->subscribe("房间", 10);
    ASSERT_TRUE(f.net.runUntil([&] { return other.subscribed == 1; }));
    other->publish("房间", "掉线前");

    f.net.host->disconnect(1);  // the game's connection, the first the service took
    ASSERT_TRUE(f.frames(100, [&] { return f.game.drops == 1; }));
    // 45 frames are 0.75 seconds of game time, too short for the retry to have come through.
    EXPECT_FALSE(f.frames(45, [&] { return f.game.connects == 2; })) << "no pause before retrying";
    ASSERT_TRUE(f.frames(400, [&] { return f.game.joins == 2; }));
    const net::chat::ChatChannel* room = f.service.client()->findChannel("房间");
    ASSERT_NE(room, nullptr);
    ASSERT_FALSE(room->lines.empty());
    // The line was said before the drop, so finding it last shows the history came back with the
    // channel.
    EXPECT_EQ(room->lines.back().text, "掉线前");

    // After a close the game stays away.
    f.service.close();
    // Five seconds of frames, in which a third connect would show that the service was still
    // retrying.
    EXPECT_FALSE(f.frames(300, [&] { return f.game.connects == 3; }));
    EXPECT_EQ(f.service.client(), nullptr);
}

TEST(ChatReconnect, ARefusedConnectionIsNotTriedAgain) {
    Fixture f("not-the-services-secret");
    // A refusal reaches the listener as a drop with no connect before it.
    ASSERT_TRUE(f.frames(400, [&] { return f.game.drops == 1; }));
    EXPECT_TRUE(f.service.client()->refused());
    f.frames(600);  // ten seconds of game time
    EXPECT_EQ(f.game.drops, 1);
    EXPECT_EQ(f.game.connects, 0);
    EXPECT_EQ(f.net.server->sessionCount(), 0u);
}

}  // namespace
}  // namespace hh::test
