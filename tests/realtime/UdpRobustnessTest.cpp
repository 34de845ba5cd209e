// The ENet host against bad traffic and large payloads, on loopback.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "HandshakeRequest.h"
#include "RealtimeHarness.h"

namespace hh::test {
namespace {

// Connects that never finish their handshake take every slot the server has; they are let go
// after the handshake deadline and a real player connects.
TEST(UdpRobustness, HalfOpenHandshakesGiveTheirSlotsBackAndNewPlayersConnect) {
    realtime::ServerSettings settings = testServerSettings();
    settings.maxPeers = 6;
    settings.handshakeTimeoutMs = 200;
    Harness h(Harness::Kind::Udp, settings);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(h.port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<int> sockets;  // one source port each: six would-be clients
    for (uint32_t i = 0; i < settings.maxPeers; ++i) {
        int fd = socket(AF_INET, SOCK_DGRAM, 0);
        ASSERT_GE(fd, 0);
        sockets.push_back(fd);
        std::string request = attack::handshakeRequest(0x1000 + i, kChannelCount);
        ASSERT_EQ(sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&to),
                         sizeof to),
                  static_cast<ssize_t>(request.size()));
    }
    bool expired =
        h.runUntil([&] { return h.udp()->handshakesExpired() >= settings.maxPeers; }, 100000);
    for (int fd : sockets) close(fd);
    ASSERT_TRUE(expired) << h.udp()->handshakesExpired() << " handshakes expired";
    EXPECT_EQ(h.udp()->handshakesExpired(), settings.maxPeers);
    TestPlayer& a = h.connect("A", "user-a");
    EXPECT_TRUE(a->isConnected());
    EXPECT_EQ(h.server().sessionCount(), 1u);
}

// Every connect request of a burst finds a slot, though ENet is only let walk the slots in
// use and a few more.
TEST(UdpRobustness, AHandshakeBurstLargerThanTheFreeSlotsGetsAnAnswerForEveryRequest) {
    realtime::ServerSettings settings = testServerSettings();
    settings.maxPeers = 400;
    settings.peersPerAddress = 400;
    Harness h(Harness::Kind::Udp, settings);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(h.port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    constexpr uint32_t kRequests = 300;
    std::vector<int> sockets;
    for (uint32_t i = 0; i < kRequests; ++i) {
        int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        ASSERT_GE(fd, 0);
        sockets.push_back(fd);
        std::string request = attack::handshakeRequest(0x2000 + i, kChannelCount);
        ASSERT_EQ(sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&to),
                         sizeof to),
                  static_cast<ssize_t>(request.size()));
    }
    h.settle(3);
    uint32_t answered = 0;
    for (int fd : sockets) {
        char reply[512];
        answered += recv(fd, reply, sizeof reply, 0) > 0;
        close(fd);
    }
    EXPECT_EQ(answered, kRequests);
    TestPlayer& a = h.connect("A", "user-a");
    EXPECT_TRUE(a->isConnected());
}

// The server's passes read and send through batches: each datagram in carries the kernel's
// arrival stamp, and a pass's datagrams out leave in a call or two, not one call each.
TEST(UdpRobustness, APassMovesItsDatagramsManyPerSystemCall) {
    Harness h(Harness::Kind::Udp);
    std::vector<TestPlayer*> players;
    for (int i = 0; i < 6; ++i)
        players.push_back(&h.connect("P" + std::to_string(i), "user-" + std::to_string(i)));
    ASSERT_TRUE(h.gather("r", players));
    std::vector<uint32_t> views;
    for (TestPlayer* p : players) views.push_back((*p)->instantiate("Zhadan", {}, 0));
    h.settle(5);
    h.udp()->resetPassStats();
    for (int step = 0; step < 30; ++step) {
        for (size_t i = 0; i < players.size(); ++i)
            (*players[i])->rpc(views[i], "Step", RpcTarget::Others, {Value(step)});
        h.step();
    }
    const auto& stats = h.udp()->passStats();
    ASSERT_GT(stats.received, 100u);
    EXPECT_EQ(stats.relay.count(), stats.received);
    EXPECT_LT(stats.receiveCalls * 2, stats.received);
    EXPECT_LT(stats.sendCalls * 2, stats.datagramsOut);
}

TEST(UdpRobustness, AnOversizedDatagramIsLoggedAndTheServerKeepsServing) {
    Harness h(Harness::Kind::Udp);
    TestPlayer& a = h.connect("A", "user-a");
    ASSERT_TRUE(a->isConnected());

    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(h.port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string junk(6000, '\x7f');
    ASSERT_EQ(sendto(fd, junk.data(), junk.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
              static_cast<ssize_t>(junk.size()));
    close(fd);
    h.settle(20);
    EXPECT_GE(h.udp()->serviceErrors(), 1u);
    bool logged = false;
    for (const auto& line : h.serverLog())
        logged |= line.find("service error") != std::string::npos;
    EXPECT_TRUE(logged);

    // Both the old client and a new one still get service.
    a->createRoom("after", {});
    EXPECT_TRUE(h.runUntil([&] { return a->inRoom(); }));
    TestPlayer& b = h.connect("B", "user-b");
    EXPECT_TRUE(b->isConnected());
}

// A server that shares its thread with the game pauses with it (a slow frame): nobody was
// silent, the server was not listening.
TEST(UdpRobustness, AServerThatPausedWithItsPlayersDropsNoneOfThem) {
    realtime::ServerSettings settings = testServerSettings();
    settings.peerTimeoutMs = 400;
    Harness h(Harness::Kind::Udp, settings);
    TestPlayer& a = h.connect("A", "user-a");
    ASSERT_TRUE(h.gather("r", {&a}));
    pollfd none{-1, 0, 0};
    poll(&none, 0, 700);  // neither side runs: one thread stalled
    // The server's pass comes first in the frame after the pause, before the player has sent.
    h.udp()->servicePass(h.server(), 0, h.clock().nowMs());
    h.settle(30);
    EXPECT_EQ(h.udp()->droppedSilent(), 0u);
    EXPECT_TRUE(a->inRoom());
    EXPECT_EQ(a.events.disconnected, 0);
}

TEST(UdpRobustness, TensOfKilobytesOfStringPiecesArriveBufferedAndWhole) {
    Harness h(Harness::Kind::Udp);
    TestPlayer& a = h.connect("A", "user-a");
    TestPlayer& late = h.connect("Late", "user-late");
    ASSERT_TRUE(h.gather("r", {&a}, {}));
    uint32_t body = a->instantiate("PairCharacter", {}, 0);
    std::vector<std::string> pieces;
    for (int i = 0; i < 80; ++i)
        pieces.push_back(std::string(500, static_cast<char>('A' + i % 26)));
    a->rpc(body, "TransferTexture", RpcTarget::OthersBuffered,
           Value::stringArray(pieces).array()[0]);
    h.settle(5);
    late->joinRoom("r");
    ASSERT_TRUE(h.runUntil([&] {
        return late->inRoom() && late.host.view(body) && !late.host.view(body)->calls.empty();
    }));
    const auto& call = late.host.view(body)->calls[0];
    EXPECT_EQ(call.method, "TransferTexture");
    EXPECT_EQ(Value(call.args).asStringArray(), pieces);
}

TEST(UdpRobustness, MalformedMessagesAreDroppedAndCounted) {
    Harness h(Harness::Kind::Udp);
    TestPlayer& a = h.connect("A", "user-a");
    // A raw ENet client sending garbage inside well-formed ENet packets.
    EnetClientTransport raw;
    ASSERT_TRUE(raw.connect("127.0.0.1", h.port()));
    std::vector<TransportEvent> events;
    ASSERT_TRUE(h.runUntil([&] {
        raw.poll(events);
        return !events.empty();
    }));
    raw.send(kChannelReliable, std::string("\x05\x01\xff\xff\xff\xff\xff\xff", 8), true);
    raw.send(kChannelReliable, std::string("\x7f\x0b", 2), true);
    raw.flushSends();
    h.settle(20);
    EXPECT_GE(h.server().stats().droppedMalformed + h.server().stats().droppedNotAllowed, 2u);
    a->createRoom("still-fine", {});
    EXPECT_TRUE(h.runUntil([&] { return a->inRoom(); }));
}

}  // namespace
}  // namespace hh::test
