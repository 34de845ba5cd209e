// hookhammer-bots: N headless clients against a room server; prints one JSON line.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/client/EnetClientTransport.h"
#include "platform/net/client/RealtimeClient.h"

namespace {

using namespace hh::net;

uint64_t nowUs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

struct Counters {
    uint64_t events = 0;
    uint64_t errors = 0;
    std::vector<uint32_t> latencyUs;
};

// A character as the bots stream it: the 27-value record, then the body view (position and
// velocity), written the way the game's two streamed components write them.
class BotCharacter final : public NetworkedObject {
  public:
    BotCharacter(Counters& c, int seed) : counters_(c), phase_(seed * 0.37) {}
    void receiveRpc(const std::string& method, const Value::Array& args,
                    const RpcSender&) override {
        if (method != "Ping" || args.empty()) return;
        ++counters_.events;
        uint64_t sent = static_cast<uint64_t>(args[0].asLong());
        uint64_t now = nowUs();
        if (now >= sent) counters_.latencyUs.push_back(static_cast<uint32_t>(now - sent));
    }
    void writeStream(StreamWriter& w) override {
        ++ticks;
        double t = phase_ + ticks * 0.1;
        // Walking back and forth, hammering now and then; the rest holds still as in play.
        bool hammer = ticks % 25 < 2;
        w.write(hammer), w.write(false), w.write(Float3{0, 0, 0}), w.write("");
        w.write(""), w.write(""), w.write(int32_t{0}), w.write(int32_t{-1});
        w.write(std::optional<std::string>{}), w.write(Float2{0, 0}), w.write(false);
        w.write(false), w.write(false), w.write(false), w.write("a1b2c3"), w.write("");
        w.write(true), w.write(int32_t{0}), w.writeCenti(static_cast<float>(3 * std::cos(t)));
        w.write(false), w.write(false), w.write(false), w.write(false), w.write(0.0f);
        w.write(0.0f), w.write(false), w.write(false);
        w.writeCenti(Float2{static_cast<float>(10 + 5 * std::sin(t)), 2.0f});
        w.writeCenti(Float2{static_cast<float>(3 * std::cos(t)), 0.0f});
    }
    void readStream(StreamReader& r) override {
        ++counters_.events;
        while (r.remaining() > 0) r.readFloat();
    }
    SendMode sendMode() const override { return SendMode::UnreliableOnChange; }
    uint64_t ticks = 0;

  private:
    Counters& counters_;
    double phase_;
};

class BotHost final : public ObjectHost, public RealtimeListener {
  public:
    explicit BotHost(Counters& c) : counters(c) {}
    std::vector<NetworkedObject*> createObject(const std::string&, Float3, float,
                                               const Value&) override {
        objects.push_back(
            std::make_unique<BotCharacter>(counters, static_cast<int>(objects.size())));
        return {objects.back().get()};
    }
    void destroyObject(uint32_t) override {}
    void loadScene(const std::string& s) override { scene = s; }
    std::string activeScene() const override { return scene; }
    void onDisconnected(int32_t) override { ++counters.errors; }
    void onCreateRoomFailed(int32_t, const std::string&) override { createFailed = true; }
    void onJoinRoomFailed(int32_t, const std::string&) override { joinFailed = true; }

    Counters& counters;
    std::vector<std::unique_ptr<BotCharacter>> objects;
    std::string scene;
    bool createFailed = false, joinFailed = false;
};

struct Bot {
    std::unique_ptr<BotHost> host;
    std::unique_ptr<RealtimeClient> client;
    EnetClientTransport* transport = nullptr;
    int index = 0;
    bool creator = false;
    std::string room;
    uint64_t nextJoinUs = 0, nextPingUs = 0;
    std::vector<uint32_t> characters;
    bool everConnected = false;
};

struct Options {
    std::string host = "127.0.0.1";
    uint16_t port = 5055;
    int clients = 100, roomSize = 4, seconds = 10, threads = 2, sendRate = 10;
    std::string appVersion = "bots";
};

struct ThreadResult {
    Counters counters;
    uint64_t streamBytes = 0, streamRecords = 0, wireBytes = 0, characterTicks = 0;
    int inRoom = 0;
};

void runThread(const Options& o, int first, int count, uint64_t startUs, uint64_t measureFromUs,
               uint64_t endUs, ThreadResult& out) {
    SteadyClock clock;
    std::vector<Bot> bots(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Bot& b = bots[static_cast<size_t>(i)];
        b.index = first + i;
        b.creator = b.index % o.roomSize == 0;
        b.room = "bots-" + std::to_string(b.index / o.roomSize);
        b.host = std::make_unique<BotHost>(out.counters);
        auto transport = std::make_unique<EnetClientTransport>();
        b.transport = transport.get();
        ClientSettings s;
        s.appVersion = o.appVersion;
        s.nickname = "bot" + std::to_string(b.index);
        s.guestId = "bot-" + std::to_string(b.index);
        s.sendRate = o.sendRate;
        b.client = std::make_unique<RealtimeClient>(s, std::move(transport), clock);
        b.client->setObjectHost(b.host.get());
        b.client->addListener(b.host.get());
        if (!b.client->connect(o.host, o.port)) ++out.counters.errors;
        b.nextJoinUs = startUs + 500000 + static_cast<uint64_t>(b.index % o.roomSize) * 200000;
    }
    bool measuring = false;
    std::vector<uint64_t> ticksAtStart(bots.size());
    uint64_t streamBytesAtStart = 0, wireAtStart = 0;
    while (true) {
        uint64_t now = nowUs();
        if (now >= endUs) break;
        if (!measuring && now >= measureFromUs) {
            measuring = true;
            out.counters.events = 0;
            out.counters.latencyUs.clear();
            for (auto& b : bots) {
                streamBytesAtStart += b.client->streamBytesSent();
                wireAtStart += b.transport->bytesSent();
                for (auto& c : b.host->objects) (void)c;
            }
            for (size_t i = 0; i < bots.size(); ++i) {
                uint64_t t = 0;
                for (auto& c : bots[i].host->objects) t += c->ticks;
                ticksAtStart[i] = t;
            }
        }
        for (auto& b : bots) {
            RealtimeClient& c = *b.client;
            c.pump();
            if (c.isConnected()) b.everConnected = true;
            if (c.isConnected() && !c.inRoom() && now >= b.nextJoinUs) {
                b.nextJoinUs = now + 300000;
                if (b.creator) {
                    RoomCreateOptions ro;
                    ro.maxPlayers = static_cast<uint8_t>(o.roomSize);
                    ro.properties = {{"地图", Value("森林运动会一")}, {"口令", Value("没有密码")}};
                    ro.lobbyKeys = {"地图", "口令"};
                    c.createRoom(b.room, ro);
                } else {
                    c.joinRoom(b.room);
                }
            }
            if (c.inRoom() && b.characters.empty()) {
                for (int k = 0; k < 2; ++k)
                    b.characters.push_back(c.instantiate("PlayerCharacter", {0, 0, 0}, 0));
            }
            if (c.inRoom() && !b.characters.empty() && now >= b.nextPingUs) {
                b.nextPingUs = now + 200000;
                c.rpc(b.characters[0], "Ping", RpcTarget::Others,
                      {Value(static_cast<int64_t>(nowUs())), Value(b.index)});
            }
            c.sendTick();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    for (size_t i = 0; i < bots.size(); ++i) {
        Bot& b = bots[i];
        if (!b.everConnected) ++out.counters.errors;
        if (b.client->inRoom()) ++out.inRoom;
        out.streamBytes += b.client->streamBytesSent();
        out.wireBytes += b.transport->bytesSent();
        uint64_t t = 0;
        for (auto& c : b.host->objects) t += c->ticks;
        out.characterTicks += t - ticksAtStart[i];
        out.streamRecords += b.client->streamRecordsSent();
    }
    out.streamBytes -= streamBytesAtStart;
    out.wireBytes -= wireAtStart;
    for (auto& b : bots) {
        b.client->removeListener(b.host.get());
        b.client->disconnect();
    }
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--server") {
            auto colon = v.rfind(':');
            if (colon == std::string::npos) return false;
            o.host = v.substr(0, colon);
            o.port = static_cast<uint16_t>(std::stoi(v.substr(colon + 1)));
        } else if (k == "--clients") {
            o.clients = std::stoi(v);
        } else if (k == "--room-size") {
            o.roomSize = std::stoi(v);
        } else if (k == "--seconds") {
            o.seconds = std::stoi(v);
        } else if (k == "--threads") {
            o.threads = std::stoi(v);
        } else if (k == "--send-rate") {
            o.sendRate = std::stoi(v);
        } else if (k == "--app-version") {
            o.appVersion = v;
        } else {
            return false;
        }
    }
    return o.clients > 0 && o.roomSize > 0 && o.seconds > 0 && o.threads > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if ((argc > 1 && std::strcmp(argv[1], "--help") == 0) || !parse(argc, argv, o) ||
        argc % 2 == 0) {
        std::fprintf(stderr,
                     "usage: hookhammer-bots --server HOST:PORT --clients N --room-size K "
                     "--seconds S [--threads T] [--send-rate R] [--app-version V]\n");
        return 2;
    }
    int threads = std::min(o.threads, o.clients);
    uint64_t start = nowUs();
    // Connecting and gathering rooms takes a moment; the measurement starts after it.
    uint64_t warmup = 3000000 + static_cast<uint64_t>(o.clients) * 1000;
    uint64_t measureFrom = start + warmup;
    uint64_t end = measureFrom + static_cast<uint64_t>(o.seconds) * 1000000;
    std::vector<ThreadResult> results(static_cast<size_t>(threads));
    std::vector<std::thread> workers;
    int per = o.clients / threads, extra = o.clients % threads, first = 0;
    for (int t = 0; t < threads; ++t) {
        // Keep rooms inside one thread so a room's bots share a clock of service.
        int count = per + (t < extra ? 1 : 0);
        workers.emplace_back(runThread, std::cref(o), first, count, start, measureFrom, end,
                             std::ref(results[static_cast<size_t>(t)]));
        first += count;
    }
    for (auto& w : workers) w.join();
    ThreadResult total;
    for (auto& r : results) {
        total.counters.events += r.counters.events;
        total.counters.errors += r.counters.errors;
        total.counters.latencyUs.insert(total.counters.latencyUs.end(),
                                        r.counters.latencyUs.begin(), r.counters.latencyUs.end());
        total.streamBytes += r.streamBytes;
        total.wireBytes += r.wireBytes;
        total.characterTicks += r.characterTicks;
        total.inRoom += r.inRoom;
    }
    total.counters.errors += static_cast<uint64_t>(o.clients - total.inRoom);
    auto& lat = total.counters.latencyUs;
    std::sort(lat.begin(), lat.end());
    auto pct = [&](double p) {
        return lat.empty()
                   ? 0.0
                   : lat[std::min(lat.size() - 1, static_cast<size_t>(p * lat.size()))] / 1000.0;
    };
    double ticks = static_cast<double>(std::max<uint64_t>(total.characterTicks, 1));
    std::printf(
        "{\"clients\":%d,\"rooms\":%d,\"events_per_s\":%.0f,\"p50_ms\":%.3f,\"p99_ms\":%.3f,"
        "\"bytes_per_tick\":%.2f,\"wire_bytes_per_tick\":%.2f,\"errors\":%llu}\n",
        o.clients, (o.clients + o.roomSize - 1) / o.roomSize,
        static_cast<double>(total.counters.events) / o.seconds, pct(0.5), pct(0.99),
        static_cast<double>(total.streamBytes) / ticks,
        static_cast<double>(total.wireBytes) / ticks,
        static_cast<unsigned long long>(total.counters.errors));
    return 0;
}
