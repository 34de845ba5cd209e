// The chat service on one core: lines published to a channel and fanned out to its
// subscribers, in-process (the server's own work) and over ENet on loopback (with the
// transport, server and clients pumped by this one thread).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/net/chat/ChatClient.h"
#include "platform/net/client/EnetClientTransport.h"
#include "platform/net/protocol/Clock.h"
#include "platform/net/protocol/Wire.h"
#include "services/chat/ChatServer.h"
#include "services/realtime/EnetServerHost.h"

namespace {

using namespace hh;
using net::chat::Op;

// Measures chat fan-out twice with the same unlimited() settings. The in-process benchmark hands
// ChatServer packets built by message() and lets this sink swallow the replies, so no network is
// involved. The loopback benchmark puts ChatServer behind an EnetServerHost and drives it with
// four ChatClients, whose listeners count the lines that arrive. In both, every member must be
// subscribed before the timed loop begins.
class CountingSink final : public net::PacketSink {
  public:
    void send(net::PeerId, uint8_t, std::string_view data, bool) override {
        ++packets;
        bytes += data.size();
    }
    void disconnect(net::PeerId) override {}
    uint32_t roundTripMs(net::PeerId) const override { return 0; }
    uint64_t packets = 0, bytes = 0;
};

chat::ChatSettings unlimited() {
    chat::ChatSettings s;
    s.allowGuests = true;
    // 1u << 30 is about 1.07 billion, far beyond what the loops can publish, so the rate limiter
    // does not shape the result.
    s.linesPerSecond = 1u << 30;  // the benchmark runs far above any player's rate
    s.lineBurst = 1u << 30;
    return s;
}

// Builds a client packet by hand: the op byte, then the strings in the order given. Hello puts the
// protocol version before its strings and Subscribe adds a zero after them, so a Subscribe to one
// channel is op, name, 0, while a Publish is just op, channel, text.
std::string message(Op op, std::initializer_list<std::string> fields) {
    net::WireWriter w(static_cast<uint8_t>(op));
    if (op == Op::Hello) w.varint(net::chat::kProtocolVersion);
    for (const auto& f : fields) w.str(f);
    if (op == Op::Subscribe) w.varint(0);
    return w.take();
}

// The server's handling of one published line for a channel of `range(0)` subscribers.
void BM_ChatPublishInProcess(benchmark::State& state) {
    CountingSink sink;
    // Nothing here advances this clock; the benchmark does not depend on time passing.
    net::ManualClock clock;
    chat::ChatServer server(unlimited(), sink, clock);
    auto members = static_cast<net::PeerId>(state.range(0));
    // Peer ids start at 1, and each peer connects, says Hello and subscribes in that order. Peer 1
    // later does all the publishing.
    for (net::PeerId p = 1; p <= members; ++p) {
        server.peerConnected(p, "bench");
        server.peerReceived(p, 0, message(Op::Hello, {"", "玩家" + std::to_string(p)}), true);
        server.peerReceived(p, 0, message(Op::Subscribe, {"本地-Playground"}), true);
    }
    // Encoded once, outside the loop, so that only the server's handling is timed.
    std::string line =
        message(Op::Publish, {"本地-Playground", "(爱你哦)(么么哒)今天的关卡好难啊"});
    for (auto _ : state) server.peerReceived(1, 0, line, true);
    state.SetItemsProcessed(state.iterations());
    // Worked out as lines times members: 1000 lines to 20 members count as 20000 deliveries, the
    // publisher's own copy included.
    state.counters["deliveries/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * members), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChatPublishInProcess)->Arg(4)->Arg(20);

// End to end on loopback: one client publishes, four subscribers (itself included) receive.
void BM_ChatLoopback(benchmark::State& state) {
    realtime::ServerSettings hostSettings;
    hostSettings.bind = "127.0.0.1";
    hostSettings.port = 0;
    realtime::EnetServerHost host(hostSettings, nullptr);
    std::string error;
    if (!host.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    net::SteadyClock clock;
    chat::ChatServer server(unlimited(), host, clock);
    struct Counter : net::chat::ChatListener {
        void onGetMessages(const std::string&, size_t n) override { lines += n; }
        void onSubscribed(const std::string&) override { subscribed = true; }
        uint64_t lines = 0;
        bool subscribed = false;
    };
    std::vector<std::unique_ptr<net::chat::ChatClient>> clients;
    std::vector<std::unique_ptr<Counter>> counters;
    for (int i = 0; i < 4; ++i) {
        clients.push_back(std::make_unique<net::chat::ChatClient>(
            std::make_unique<net::EnetClientTransport>(), 16));
        // The client is given a raw pointer, so each Counter has its own allocation and keeps its
        // address when the vector grows.
        counters.push_back(std::make_unique<Counter>());
        clients.back()->setListener(counters.back().get());
        clients.back()->connect("127.0.0.1", host.boundPort(), "", "玩家" + std::to_string(i));
    }
    auto pump = [&] {
        host.servicePass(server, 0, clock.nowMs());
        for (auto& c : clients) c->service();
    };
    // Gives the clients up to 2000 passes to connect and subscribe, and leaves as soon as all four
    // have been told they are subscribed.
    for (int i = 0; i < 2000; ++i) {
        pump();
        bool ready = true;
        for (size_t k = 0; k < clients.size(); ++k) {
            // Asks only on every 50th pass, and only while the channel is not yet known: a client
            // that connects on pass 12 subscribes on pass 50.
            if (clients[k]->connected() && !clients[k]->findChannel("r") && i % 50 == 0)
                clients[k]->subscribe("r", 0);
            ready &= counters[k]->subscribed;
        }
        if (ready) break;
    }
    uint64_t sent = 0;
    for (auto _ : state) {
        // Ten lines a round keeps ENet's window busy without letting it overflow.
        for (int i = 0; i < 10; ++i) clients[0]->publish("r", "今天的关卡好难啊");
        sent += 10;
        pump();
    }
    // Lines may still be under way when the loop ends, so up to 200 more passes let the last
    // client catch up with what was sent.
    for (int i = 0; i < 200 && counters[3]->lines < sent; ++i) pump();
    // This counts the lines one subscriber received, not the sum over all four. Without
    // UseRealTime the rate is per second of CPU time.
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(counters[3]->lines), benchmark::Counter::kIsRate);
    state.counters["delivered"] = static_cast<double>(counters[3]->lines);
    state.counters["sent"] = static_cast<double>(sent);
}
// A fixed 3000 rounds of ten lines makes 30000 lines sent in each run.
BENCHMARK(BM_ChatLoopback)->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace
