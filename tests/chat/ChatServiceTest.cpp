// The chat service and its client over loopback UDP.
#include <gtest/gtest.h>

#include <ctime>

#include "ChatLoopback.h"
#include "platform/net/protocol/SessionTicket.h"
#include "platform/net/protocol/Wire.h"

namespace hh::test {
namespace {

// The expiry is 600 seconds past the wall clock, not past the loopback's own net.clock, so moving
// that clock in a test does not change it. A secret other than kChatSecret gives a well-formed
// ticket that the service has to refuse.
std::string ticketFor(const std::string& user, const std::string& nick,
                      const std::string& secret = kChatSecret) {
    return net::issueTicket({user, nick, static_cast<int64_t>(std::time(nullptr)) + 600}, secret);
}

// Flattens a channel to "sender: text" strings in stored order. A null channel gives an empty
// list, so a wait can call this before the client knows the channel; a caller using back() must
// first know that a line is there.
std::vector<std::string> texts(const net::chat::ChatChannel* c) {
    std::vector<std::string> out;
    if (c)
        for (const auto& l : c->lines) out.push_back(l.sender + ": " + l.text);
    return out;
}

TEST(ChatService, LinesReachTheChannelAndALateJoinerGetsTheRecentHistory) {
    chat::ChatSettings settings = ChatLoopback::defaults();
    // Five lines are published below, so the channel is left holding 三, 四 and 五.
    settings.historyLines = 3;
    ChatLoopback net(settings);
    ASSERT_TRUE(net.started);
    auto& a = net.connect(ticketFor("u-a", "阿明"));
    auto& b = net.connect(ticketFor("u-b", "小红"));
    ASSERT_TRUE(net.runUntil([&] { return a->connected() && b->connected(); }));
    a->subscribe("房间一", 10);
    b->subscribe("房间一", 10);
    // Both must be in before the first line, because replayed history also counts in arrived and
    // would blur the counts below.
    ASSERT_TRUE(net.runUntil([&] { return a.subscribed && b.subscribed; }));
    for (const char* line : {"一", "二", "三", "四"}) a->publish("房间一", line);
    // Waiting for all four fixes the order: 五 comes from another client and could otherwise
    // overtake 四.
    ASSERT_TRUE(net.runUntil([&] { return b.arrived == 4; }));
    b->publish("房间一", "五");
    // The fifth arrival is b's own line, which the service sends back to its publisher too.
    ASSERT_TRUE(net.runUntil([&] { return b.arrived == 5; }));
    EXPECT_EQ(
        texts(b->findChannel("房间一")),
        (std::vector<std::string>{"阿明: 一", "阿明: 二", "阿明: 三", "阿明: 四", "小红: 五"}));

    // Asks for two lines of history: the last two of the three the channel keeps.
    auto& late = net.connect(ticketFor("u-c", "迟到"));
    ASSERT_TRUE(net.runUntil([&] { return late->connected(); }));
    late->subscribe("房间一", 2);
    ASSERT_TRUE(net.runUntil([&] { return late.subscribed == 1; }));
    EXPECT_EQ(texts(late->findChannel("房间一")),
              (std::vector<std::string>{"阿明: 四", "小红: 五"}));
    // Replayed lines count as arrivals, and exactly the two asked for came.
    EXPECT_EQ(late.arrived, 2);
    // Other channels hear nothing of it.
    late->subscribe("别的房间", 10);
    ASSERT_TRUE(net.runUntil([&] { return late.subscribed == 2; }));
    EXPECT_TRUE(late->findChannel("别的房间")->lines.empty());
}

TEST(ChatService, TheSenderIsWhoTheTicketSaysAndBadTicketsAreRefused) {
    ChatLoopback net;
    // The second argument is the name the client claims for itself; the name inside the ticket
    // must win over it.
    auto& a = net.connect(ticketFor("u-a", "真名"), "冒名");
    // Only the signing secret differs from a good ticket, so the refusal has to come from the
    // signature check.
    auto& forged = net.connect(ticketFor("u-x", "伪造", "another-secret"));
    auto& guest = net.connect("", "游客");
    ASSERT_TRUE(net.runUntil([&] {
        return a->connected() && !forged.disconnects.empty() && !guest.disconnects.empty();
    }));
    EXPECT_EQ(a->sender(), "真名");
    EXPECT_EQ(forged.disconnects[0], "session ticket refused");
    EXPECT_EQ(guest.disconnects[0], "a session ticket is required");
    // Waited for rather than checked at once, since a client can see its refusal before the
    // server's session count has settled. Only a's session may remain.
    ASSERT_TRUE(net.runUntil([&] { return net.server->sessionCount() == 1; }));
}

TEST(ChatService, AFloodIsHeldToTheRateAndOthersAreUnaffected) {
    chat::ChatSettings settings = ChatLoopback::defaults();
    settings.lineBurst = 5;
    ChatLoopback net(settings);
    auto& flooder = net.connect(ticketFor("u-f", "刷屏"));
    auto& calm = net.connect(ticketFor("u-c", "安静"));
    ASSERT_TRUE(net.runUntil([&] { return flooder->connected() && calm->connected(); }));
    flooder->subscribe("r", 0);
    calm->subscribe("r", 0);
    ASSERT_TRUE(net.runUntil([&] { return flooder.subscribed && calm.subscribed; }));
    for (int i = 0; i < 50; ++i) flooder->publish("r", "spam " + std::to_string(i));
    // Lets the flood be dealt with before calm speaks, so that calm's line is the last one in the
    // channel.
    net.settle(30);
    calm->publish("r", "你好");
    ASSERT_TRUE(net.runUntil([&] {
        auto l = texts(calm->findChannel("r"));
        return !l.empty() && l.back() == "安静: 你好";
    }));
    // The subscription took one of the five; four lines passed, the rest were dropped.
    EXPECT_EQ(calm->findChannel("r")->lines.size(), 5u);
    EXPECT_EQ(net.server->stats().droppedFlood, 46u);
    // Stops the test here if there is no notice, because the next line indexes the first one.
    ASSERT_FALSE(flooder.notices.empty());
    EXPECT_EQ(flooder.notices[0], "too many lines; wait a moment");
    // Time refills the allowance.
    net.clock.advance(1000);
    flooder->publish("r", "again");
    // back() needs no empty check in this wait, as the channel already holds five lines.
    ASSERT_TRUE(
        net.runUntil([&] { return texts(calm->findChannel("r")).back() == "刷屏: again"; }));
}

TEST(ChatService, OversizedMalformedAndUnsubscribedLinesAreDroppedAndCounted) {
    ChatLoopback net;
    auto& a = net.connect(ticketFor("u-a", "甲"));
    auto& b = net.connect(ticketFor("u-b", "乙"));
    ASSERT_TRUE(net.runUntil([&] { return a->connected() && b->connected(); }));
    a->subscribe("r", 0);
    b->subscribe("r", 0);
    ASSERT_TRUE(net.runUntil([&] { return a.subscribed && b.subscribed; }));
    a->publish("r", std::string(600, 'x'));     // above the 512-byte line limit
    a->publish("r", "\xC0\x80");                // not UTF-8
    a->publish("elsewhere", "not subscribed");  // a channel it never joined
    // The valid line goes last, so its arrival at b shows that the three before it have been
    // judged.
    a->publish("r", "ok");
    ASSERT_TRUE(net.runUntil([&] { return b.arrived == 1; }));
    // Leaves time for the notices to reach a, and for a wrongly passed line to show up at b.
    net.settle(5);
    EXPECT_EQ(texts(b->findChannel("r")), (std::vector<std::string>{"甲: ok"}));
    const auto& s = net.server->stats();
    EXPECT_EQ(s.droppedOversized, 1u);
    EXPECT_EQ(s.droppedMalformed, 1u);
    EXPECT_EQ(s.droppedNotAllowed, 1u);
    // One notice for each of the three dropped lines; the accepted one brings none.
    EXPECT_EQ(a.notices.size(), 3u);
}

TEST(ChatService, GarbageBeforeAndAfterHelloIsDropped) {
    ChatLoopback net;
    struct Raw final : net::PacketSink {
        // The view is copied into a string because the bytes need not outlive the call.
        void send(net::PeerId, uint8_t, std::string_view d, bool) override { out.emplace_back(d); }
        void disconnect(net::PeerId) override { ++closed; }
        uint32_t roundTripMs(net::PeerId) const override { return 0; }
        std::vector<std::string> out;
        int closed = 0;
    } sink;
    // A second server, driven by direct calls instead of UDP, so packets can be handed to it that
    // the chat client would not send. The sink is declared first and therefore outlives it.
    chat::ChatServer server(ChatLoopback::defaults(), sink, net.clock);
    server.peerConnected(1, "test");
    server.peerReceived(1, 0, "", true);
    server.peerReceived(1, 0, std::string(1, char(net::chat::Op::Publish)) + "zz", true);
    // Neither the empty packet nor the publish before hello gets an answer.
    EXPECT_TRUE(sink.out.empty());
    // The body ends after the version number, where the ticket and the name should follow.
    server.peerReceived(1, 0, std::string(1, char(net::chat::Op::Hello)) + "\x01", true);
    EXPECT_EQ(sink.closed, 1);  // a malformed hello is refused
    // The empty packet and the cut hello are the two malformed ones; the early publish counts as
    // not allowed, whatever its body holds.
    EXPECT_EQ(server.stats().droppedMalformed, 2u);
    EXPECT_EQ(server.stats().droppedNotAllowed, 1u);
}

}  // namespace
}  // namespace hh::test
