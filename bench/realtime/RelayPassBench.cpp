// One relay pass of the room server: the four members of a room each send their two walking
// characters' records, and the pass flushes what every member gets.
#include <benchmark/benchmark.h>

#include "WalkingCharacter.h"
#include "platform/net/protocol/Batching.h"
#include "platform/net/protocol/Clock.h"
#include "platform/net/protocol/Messages.h"
#include "platform/net/protocol/StreamCodec.h"
#include "platform/net/protocol/StreamFraming.h"
#include "services/realtime/RoomServer.h"

namespace {

using namespace hh::net;

// Takes the place of the network and adds up packets and payload bytes for all peers and channels
// together, so a figure read from it covers the whole room, not one member.
class CountingSink final : public PacketSink {
  public:
    void send(PeerId, uint8_t, std::string_view data, bool) override {
        ++packets;
        bytes += data.size();
    }
    void disconnect(PeerId) override {}
    uint32_t roundTripMs(PeerId) const override { return 0; }
    uint64_t packets = 0, bytes = 0;
};

// The size limit is SIZE_MAX so that one message stays in one packet; front() would drop whatever
// came after the first.
std::string framed(const std::string& message) {
    PacketBuilder b(SIZE_MAX);
    b.append(message);
    return b.take().front();
}

// Joining, spawning and encoding happen before the timed loop, which only delivers ready-made
// batches and runs the server's pass.
void BM_RelayPassRoomOfFour(benchmark::State& state) {
    CountingSink sink;
    ManualClock clock;
    hh::realtime::ServerSettings settings;
    settings.allowGuests = true;
    settings.streamBytesPerSecond = 1 << 30;  // the benchmark runs far above any client's rate
    hh::realtime::RoomServer server(settings, sink, clock);
    constexpr int kMembers = 4;
    for (PeerId p = 1; p <= kMembers; ++p) {
        server.peerConnected(p, "bench");
        server.peerReceived(p, kChannelReliable,
                            framed(encodeMessage(msg::Hello{kProtocolVersion, "1.0", "bench", "",
                                                            "bench-" + std::to_string(p), 0})),
                            true);
        // Peer 1 has to go first: its message creates the room that peers 2 to 4 then join by
        // name.
        std::string enter =
            p == 1
                ? encodeMessage(msg::CreateRoom{"room", kMembers, kRoomOpen | kRoomVisible, {}, {}})
                : encodeMessage(msg::JoinRoom{"room", ""});
        server.peerReceived(p, kChannelReliable, framed(enter), true);
        // Actors are numbered in join order, so member p owns views p * 1000 + 1 and + 2.
        for (uint32_t v = 1; v <= 2; ++v)
            server.peerReceived(
                p, kChannelReliable,
                framed(encodeMessage(msg::Instantiate{
                    "PlayerCharacter", {p * kViewIdsPerActor + v}, 0, 0, 0, 0, 0, {"\xc0"}})),
                true);
    }
    // Run once before the counters are read, to keep the traffic of joining and spawning out of
    // the measured passes.
    server.service(clock.nowMs());
    // Each member's batch for every tick of a second of walking.
    std::vector<std::vector<std::string>> batches(kMembers + 1);
    // Peer ids start at 1 and index the batches directly, so slot 0 stays empty.
    for (PeerId p = 1; p <= kMembers; ++p) {
        // One encoder per character, declared outside the tick loop so that it sees that
        // character's ten ticks in order.
        StreamEncoder encoders[2];
        for (uint64_t t = 1; t <= 10; ++t) {
            std::string message(1, static_cast<char>(msg::StreamBatch::kOp));
            StreamRecordAppender framing;
            for (uint32_t v = 0; v < 2; ++v) {
                StreamWriter w;
                // The last argument differs for all eight characters, from 0.74 (p 1, v 0) to 3.33
                // (p 4, v 1).
                hh::bots::writeWalkingCharacter(w, t, 0.37 * (p * 2 + v));
                std::string record;
                encoders[v].encode(w.slots(), record);
                // Here v counts from 0, so the + 1 is needed to reach the view ids instantiated
                // above.
                framing.append(message, p * kViewIdsPerActor + v + 1, record);
            }
            batches[p].push_back(framed(message));
        }
    }
    size_t tick = 0;
    uint64_t packetsBefore = sink.packets;
    uint64_t bytesBefore = sink.bytes;
    for (auto _ : state) {
        // All four batches are in before the server runs, so one pass handles eight records.
        for (PeerId p = 1; p <= kMembers; ++p)
            server.peerReceived(p, kChannelStream, batches[p][tick], false);
        clock.advance(1);
        server.service(clock.nowMs());
        // After tick 9 the batches start again at 0, so ten of them serve any number of
        // iterations.
        tick = (tick + 1) % 10;
    }
    state.SetItemsProcessed(state.iterations() * kMembers * 2);  // records in
    state.counters["datagrams_per_pass"] =
        static_cast<double>(sink.packets - packetsBefore) / static_cast<double>(state.iterations());
    state.counters["bytes_per_pass"] =
        static_cast<double>(sink.bytes - bytesBefore) / static_cast<double>(state.iterations());
    // A running total, not divided by the iterations like the two counters above.
    state.counters["relayed"] = static_cast<double>(server.stats().relayedStreamRecords);
}
BENCHMARK(BM_RelayPassRoomOfFour);

}  // namespace
