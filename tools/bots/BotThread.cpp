#include "BotThread.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <queue>

#include "platform/net/client/EnetClientTransport.h"

namespace hh::bots {

using namespace hh::net;

uint64_t nowUs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

namespace {

struct Bot {
    std::unique_ptr<BotHost> host;
    std::unique_ptr<RealtimeClient> client;
    EnetClientTransport* transport = nullptr;
    int index = 0;
    bool creator = false;
    std::string room;
    uint64_t connectAtUs = 0, nextJoinUs = 0, dueUs = 0;
    uint64_t ticksSeen = 0, tickCount = 0;
    bool started = false, everConnected = false, watched = false;
    std::vector<uint32_t> characters;

    uint64_t ownTicks() const {
        uint64_t t = 0;
        for (const auto& c : host->objects) t += c->ticks;
        return t;
    }
};

class BotThread {
  public:
    BotThread(const Options& o, int first, int count, const Schedule& s, ThreadResult& out)
        : o_(o), schedule_(s), out_(out), bots_(static_cast<size_t>(count)) {
        interval_ = 1000000 / static_cast<uint64_t>(std::max(1, o.sendRate));
        // Connections are spread over time as players arrive, all threads together keeping to
        // the connect rate; send ticks are spread evenly over the interval.
        uint64_t spacing = 1000000ULL * static_cast<uint64_t>(o.threads) /
                           static_cast<uint64_t>(std::max(1, o.connectRate));
        for (int i = 0; i < count; ++i) {
            Bot& b = bots_[static_cast<size_t>(i)];
            b.index = first + i;
            b.creator = b.index % o.roomSize == 0;
            b.room = "bots-" + std::to_string(b.index / o.roomSize);
            b.connectAtUs = s.startUs + static_cast<uint64_t>(i) * spacing;
            b.dueUs = b.connectAtUs;
            due_.emplace(b.dueUs, static_cast<uint32_t>(i));
        }
        epoll_ = epoll_create1(EPOLL_CLOEXEC);
    }
    ~BotThread() {
        if (epoll_ >= 0) close(epoll_);
    }

    void run() {
        std::vector<epoll_event> ready(256);
        while (true) {
            uint64_t now = nowUs();
            if (now >= schedule_.endUs) break;
            if (!measuring_ && now >= schedule_.measureFromUs) beginMeasuring();
            serveDue(now);
            uint64_t next =
                due_.empty() ? schedule_.endUs : std::min(schedule_.endUs, due_.top().first);
            now = nowUs();
            int waitMs = next > now ? static_cast<int>((next - now + 999) / 1000) : 0;
            int n = epoll_wait(epoll_, ready.data(), static_cast<int>(ready.size()), waitMs);
            out_.counters.wakeUs = nowUs();
            for (int i = 0; i < n; ++i) {
                Bot& b = bots_[ready[static_cast<size_t>(i)].data.u32];
                b.client->pump();
                watch(b);
            }
        }
        finish();
    }

  private:
    void start(Bot& b) {
        b.started = true;
        b.host = std::make_unique<BotHost>(out_.counters);
        auto transport = std::make_unique<EnetClientTransport>();
        b.transport = transport.get();
        ClientSettings s;
        s.appVersion = o_.appVersion;
        s.nickname = "bot" + std::to_string(b.index);
        s.guestId = "bot-" + std::to_string(b.index);
        s.sendRate = o_.sendRate;
        b.client = std::make_unique<RealtimeClient>(s, std::move(transport), clock_);
        b.client->setObjectHost(b.host.get());
        b.client->addListener(b.host.get());
        if (!b.client->connect(o_.host, o_.port)) {
            ++out_.counters.connectFailed;
            return;
        }
        watch(b);
        // Creators go first; the others follow in turn.
        b.nextJoinUs = nowUs() + 300000 + static_cast<uint64_t>(b.index % o_.roomSize) * 200000;
    }

    // The socket exists from the connect on and changes only on reconnects, which bots do
    // not make.
    void watch(Bot& b) {
        if (b.watched) return;
        int fd = b.transport->socketHandle();
        if (fd < 0) return;
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.u32 = static_cast<uint32_t>(&b - bots_.data());
        if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e) == 0) b.watched = true;
    }

    void serveDue(uint64_t now) {
        while (!due_.empty() && due_.top().first <= now) {
            Bot& b = bots_[due_.top().second];
            due_.pop();
            if (!b.started) start(b);
            serve(b, now);
            due_.emplace(b.dueUs, static_cast<uint32_t>(&b - bots_.data()));
        }
    }

    void serve(Bot& b, uint64_t now) {
        if (!b.client) {
            b.dueUs = schedule_.endUs;
            return;
        }
        RealtimeClient& c = *b.client;
        out_.counters.wakeUs = now;
        c.pump();
        if (c.isConnected()) b.everConnected = true;
        if (c.isConnected() && !c.inRoom() && now >= b.nextJoinUs) {
            b.nextJoinUs = now + 300000;
            if (b.creator) {
                RoomCreateOptions ro;
                ro.maxPlayers = static_cast<uint8_t>(o_.roomSize);
                ro.properties = {{"地图", Value("森林运动会一")}, {"口令", Value("没有密码")}};
                ro.lobbyKeys = {"地图", "口令"};
                c.createRoom(b.room, ro);
            } else {
                c.joinRoom(b.room);
            }
        }
        if (c.inRoom() && b.characters.empty())
            for (int k = 0; k < 2; ++k)
                b.characters.push_back(c.instantiate("PlayerCharacter", {0, 0, 0}, 0));
        bool tickDue = c.inRoom() && !b.characters.empty();
        if (tickDue && b.tickCount % static_cast<uint64_t>(o_.pingEvery) == 0)
            c.rpc(b.characters[0], "Ping", RpcTarget::Others,
                  {Value(static_cast<int64_t>(nowUs())), Value(b.index)});
        c.sendTick();
        uint64_t ticks = b.ownTicks();
        if (tickDue && ticks == b.ticksSeen) {
            // The client's millisecond clock said "not yet": try again in a moment.
            b.dueUs = now + 1000;
            return;
        }
        if (tickDue) ++b.tickCount;
        b.ticksSeen = ticks;
        b.dueUs = std::max(b.dueUs + interval_, now + interval_ / 2);
    }

    void beginMeasuring() {
        timesAtStart_ = ThreadTimes::current();
        measuring_ = true;
        out_.counters.measuring = true;
        out_.counters.events = 0;
        out_.counters.streamReads = 0;
        out_.counters.latencyUs.clear();
        for (Bot& b : bots_) {
            if (!b.client) continue;
            streamBytesAtStart_ += b.client->streamBytesSent();
            wireAtStart_ += b.transport->bytesSent();
            receivedAtStart_ += b.transport->bytesReceived();
            ticksAtStart_ += b.ownTicks();
        }
    }

    void finish() {
        out_.times = ThreadTimes::current() - timesAtStart_;
        for (Bot& b : bots_) {
            if (!b.client) continue;
            if (!b.everConnected) std::fprintf(stderr, "bot %d never connected\n", b.index);
            if (b.client->inRoom()) {
                ++out_.inRoom;
            } else {
                ++out_.counters.notInRoom;
                std::fprintf(stderr,
                             "bot %d ends outside its room: state %d, last failure %s (%d), "
                             "last disconnect code %d\n",
                             b.index, static_cast<int>(b.client->state()),
                             std::string(opName(b.host->lastFailedOp)).c_str(),
                             b.host->lastFailedCode, b.host->lastDisconnectCode);
            }
            out_.streamBytes += b.client->streamBytesSent();
            out_.wireBytes += b.transport->bytesSent();
            out_.receivedBytes += b.transport->bytesReceived();
            out_.characterTicks += b.ownTicks();
            out_.streamRecords += b.client->streamRecordsSent();
        }
        out_.streamBytes -= streamBytesAtStart_;
        out_.wireBytes -= wireAtStart_;
        out_.receivedBytes -= receivedAtStart_;
        out_.characterTicks -= ticksAtStart_;
        out_.counters.measuring = false;
        for (Bot& b : bots_) {
            if (!b.client) continue;
            b.client->removeListener(b.host.get());
            b.client->disconnect();
        }
    }

    const Options& o_;
    Schedule schedule_;
    ThreadResult& out_;
    SteadyClock clock_;
    std::vector<Bot> bots_;
    // (due time, bot) of every bot, soonest first.
    std::priority_queue<std::pair<uint64_t, uint32_t>, std::vector<std::pair<uint64_t, uint32_t>>,
                        std::greater<>>
        due_;
    uint64_t interval_ = 100000;
    int epoll_ = -1;
    bool measuring_ = false;
    uint64_t streamBytesAtStart_ = 0, wireAtStart_ = 0, ticksAtStart_ = 0, receivedAtStart_ = 0;
    ThreadTimes timesAtStart_;
};

}  // namespace

void runBotThread(const Options& o, int first, int count, const Schedule& schedule,
                  ThreadResult& out) {
    BotThread(o, first, count, schedule, out).run();
}

}  // namespace hh::bots
