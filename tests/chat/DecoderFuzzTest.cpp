// The chat service, the chat client and the voice relay over seeded random mutations of valid
// messages: nothing they are sent may crash them or break their bounds.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <random>

#include "../fuzz/ByteMutation.h"
#include "platform/net/chat/ChatClient.h"
#include "platform/net/protocol/Wire.h"
#include "platform/voice/VoiceProtocol.h"
#include "services/chat/ChatServer.h"
#include "services/voice/VoiceRelay.h"

namespace hh::test {
namespace {

using net::WireWriter;

// Takes the input by value, so the seed it was copied from stays intact for later rounds.
std::string mutate(std::mt19937& random, std::string input) {
    return mutateBytes(random, std::move(input));
}

template <class Feed>
void fuzz(const std::vector<std::string>& seeds, int iterations, Feed&& feed) {
    // The fixed seed makes each run feed the same sequence, so a failure can be repeated. The list
    // of seeds must not be empty, since its size is the divisor below.
    std::mt19937 random(12345);
    // Each round starts from an untouched seed instead of the last mutation, which keeps the
    // messages close enough to valid ones to get past the first checks.
    for (int i = 0; i < iterations; ++i) feed(mutate(random, seeds[random() % seeds.size()]));
}

struct NullSink final : net::PacketSink {
    void send(net::PeerId, uint8_t, std::string_view, bool) override { ++sent; }
    void disconnect(net::PeerId) override {}
    uint32_t roundTripMs(net::PeerId) const override { return 0; }
    uint64_t sent = 0;
};

TEST(DecoderFuzz, ChatServer) {
    NullSink sink;
    net::ManualClock clock;
    chat::ChatSettings settings;
    // The hello below carries an empty ticket, which is accepted only from guests.
    settings.allowGuests = true;
    // Far above the 20000 messages sent, so the flood limit does not drop them before they are
    // decoded.
    settings.lineBurst = 1u << 30;
    chat::ChatServer server(settings, sink, clock);
    using net::chat::Op;
    std::string hello = WireWriter(uint8_t(Op::Hello)).varint(1).str("").str("甲").take();
    // Only peer 2 is fed mutations. Peer 1 stays in "r", so a publish that survives mutation still
    // has another member to reach.
    for (net::PeerId p : {1u, 2u}) {
        server.peerConnected(p, "fuzz");
        server.peerReceived(p, 0, hello, true);
        server.peerReceived(p, 0, WireWriter(uint8_t(Op::Subscribe)).str("r").varint(5).take(),
                            true);
    }
    std::vector<std::string> seeds = {
        hello,
        WireWriter(uint8_t(Op::Subscribe)).str("r").varint(50).take(),
        WireWriter(uint8_t(Op::Unsubscribe)).str("r").take(),
        WireWriter(uint8_t(Op::Publish)).str("r").str("你好").take(),
    };
    fuzz(seeds, 20000, [&](const std::string& m) { server.peerReceived(2, 0, m, true); });
    // Peer 2 can hold at most channelsPerClient channels under mutated names, and peer 1 keeps "r"
    // alive even if peer 2 has left it: hence the one extra. Channels that peer 2 leaves empty
    // must go away for this to hold.
    EXPECT_LE(server.channelCount(), settings.channelsPerClient + 1);
    // Mutated hellos from peer 2 may neither add a session nor end one.
    EXPECT_EQ(server.sessionCount(), 2u);
}

// Hands the client whatever the test queues, as if the service had sent it.
struct ScriptedTransport final : net::ClientTransport {
    bool connect(const std::string&, uint16_t) override { return true; }
    void disconnect() override {}
    void send(uint8_t, std::string_view, bool) override {}
    void poll(std::vector<net::TransportEvent>& out) override {
        for (auto& e : queued) out.push_back(std::move(e));
        // The events were moved from, so without the clear the next poll would deliver their empty
        // shells again.
        queued.clear();
    }
    uint32_t roundTripMs() const override { return 0; }
    std::vector<net::TransportEvent> queued;
};

TEST(DecoderFuzz, ChatClient) {
    auto transport = std::make_unique<ScriptedTransport>();
    // Taken before ownership moves into the client; it is valid for as long as the client lives.
    ScriptedTransport* script = transport.get();
    net::chat::ChatClient client(std::move(transport), 20);
    client.connect("fuzz", 1, "", "甲");
    using net::chat::Op;
    // Runs the client after every single message, so the checks in the loop see the state that
    // this message alone led to.
    auto deliver = [&](std::string data) {
        net::TransportEvent e;
        e.data = std::move(data);
        script->queued.push_back(std::move(e));
        client.service();
    };
    std::string welcome = WireWriter(uint8_t(Op::Welcome)).str("甲").take();
    deliver(welcome);
    std::vector<std::string> seeds = {
        WireWriter(uint8_t(Op::Subscribed))
            .str("r")
            .varint(2)
            .str("a")
            .str("x")
            .str("b")
            .str("y")
            .take(),
        WireWriter(uint8_t(Op::Message)).str("r").str("a").str("你好").take(),
        WireWriter(uint8_t(Op::Unsubscribed)).str("r").take(),
        WireWriter(uint8_t(Op::Notice)).zigzag(1).str("slow").take(),
    };
    size_t refusals = 0;
    fuzz(seeds, 20000, [&](std::string m) {
        deliver(std::move(m));
        // 20 is the line limit given to the client's constructor. A failed ASSERT leaves only this
        // lambda, and the remaining mutations still run.
        for (const auto& c : client.channels()) ASSERT_LE(c.lines.size(), 20u);
        if (client.connected()) return;
        ++refusals;  // a mutation that reads as a refusal: connect again
        client.connect("fuzz", 1, "", "甲");
        // Without a new welcome the client would stay unconnected, and every later mutation would
        // count as a refusal.
        deliver(welcome);
    });
    // Fewer than 2000 of the 20000 rounds may end the connection; otherwise too little of the run
    // would test a connected client.
    EXPECT_LT(refusals, 20000u / 10);
}

// Says yes to every membership question, and does so before ask returns, so membership never hides
// a decoding fault.
struct Everyone final : voice::RoomMembership {
    void ask(const std::string&, const std::string&, std::function<void(bool)> answer) override {
        answer(true);
    }
};

TEST(DecoderFuzz, VoiceRelay) {
    Everyone everyone;
    net::ManualClock clock;
    voice::VoiceRelaySettings settings;
    settings.bind = "127.0.0.1";
    // Port 0 lets the system pick a free one, so parallel runs do not collide.
    settings.port = 0;
    settings.allowGuests = true;
    voice::VoiceRelay relay(settings, everyone, clock);
    std::string error;
    ASSERT_TRUE(relay.start(error)) << error;  // answers go to the fuzz addresses below
    using net::voice::Op;
    std::string request = WireWriter(uint8_t(Op::TokenRequest))
                              .u32(1)
                              .str("")
                              .str("u")
                              .str("r")
                              .str("房间名: r")
                              .str("1234512345")
                              .take();
    // Fills the request up with zero bytes to the minimum size, so that the seed is not turned
    // away for being short.
    request.resize(net::voice::kMinTokenRequestBytes);
    std::vector<std::string> seeds = {
        request,
        WireWriter(uint8_t(Op::Join)).str("v1.00.00").take(),
        WireWriter(uint8_t(Op::Audio)).u32(1).u32(2).raw("opus").take(),
        WireWriter(uint8_t(Op::Leave)).u32(1).take(),
        WireWriter(uint8_t(Op::Keepalive)).u32(1).take(),
    };
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    from.sin_port = htons(9);  // discard: nothing listens for the relay's answers
    // Calls the relay directly instead of going through its socket, so no mutation is lost on the
    // way.
    fuzz(seeds, 20000, [&](const std::string& m) { relay.received(from, m); });
    relay.servicePass(0);
    EXPECT_EQ(relay.memberCount(), 0u);  // no mutation forges an entry token
}

}  // namespace
}  // namespace hh::test
