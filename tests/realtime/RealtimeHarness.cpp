/*
 * Builds a room server with its clients in one process and moves them only when a test calls step.
 * Every wait, in connect, rawPeer, gather and settle, is a run of such steps, so nothing happens
 * between calls on the in-memory network. That network runs on the manual clock, while UDP runs on
 * the steady one. The first shard sits in host_ and server_ and further shards in moreHosts_ and
 * moreServers_, which stay empty unless the kind is UdpShards.
 */
#include "RealtimeHarness.h"

#include "platform/net/protocol/Messages.h"

namespace hh::test {

realtime::ServerSettings testServerSettings() {
    realtime::ServerSettings s;
    s.bind = "127.0.0.1";
    s.port = 0;  // any free port
    s.allowGuests = true;
    s.peersPerAddress = 64;
    s.minPassIntervalUs = 0;  // the tests step the loop themselves
    // The defaults against guessing and lobby floods would slow scenarios that do not test
    // them; their own tests set them.
    s.guessBackoffMs = 0;
    s.lobbyUpdateMs = 0;
    s.masterSilenceMs = 0;
    s.passwordWorkers = 0;  // checked on the loop's thread: the memory network's steps take no time
    return s;
}

Harness::Harness(Kind kind, realtime::ServerSettings settings, LinkSettings link) : kind_(kind) {
    // The servers keep writing through this lambda into serverLog_, so they must be gone before
    // the harness members are.
    auto log = [this](std::string_view line) { serverLog_.emplace_back(line); };
    if (kind == Kind::Memory) {
        memory_ = std::make_unique<MemoryNetwork>(manual_, link);
        server_ = std::make_unique<realtime::RoomServer>(settings, *memory_, manual_, log);
        memory_->attachServer(*server_);
    } else {
        size_t shards = kind == Kind::UdpShards ? kShards : 1;
        if (shards > 1) {
            hub_ = std::make_unique<realtime::ShardHub>(settings, shards);
            hub_->startMs = steady_.nowMs();
        }
        for (size_t i = 0; i < shards; ++i) {
            auto host = std::make_unique<realtime::EnetServerHost>(settings, log);
            if (hub_) {
                host->setShard(i, shards);
                host->setWakeHandle(hub_->wakeHandle(i));
            }
            std::string error;
            if (!host->start(error)) throw std::runtime_error(error);
            // Settings is the harness's own copy. The first host may bind port 0 and get a free
            // port; writing it back makes the following shards ask for that same port, and the
            // clients connect to it.
            settings.port = port_ = host->boundPort();
            auto server = std::make_unique<realtime::RoomServer>(settings, *host, steady_, log);
            if (hub_) server->joinShards(*hub_, i);
            if (i == 0) {
                host_ = std::move(host);
                server_ = std::move(server);
            } else {
                moreHosts_.push_back(std::move(host));
                moreServers_.push_back(std::move(server));
            }
        }
    }
}

uint64_t Harness::droppedNotAllowed() const {
    uint64_t n = server_->stats().droppedNotAllowed;
    for (const auto& s : moreServers_) n += s->stats().droppedNotAllowed;
    return n;
}

size_t Harness::roomCount() const {
    size_t n = server_->roomCount();
    for (const auto& s : moreServers_) n += s->roomCount();
    return n;
}

// The position in the result is the shard index, with server_ as shard 0.
std::vector<size_t> Harness::hostedSessions() const {
    std::vector<size_t> counts{server_->sessionCount()};
    for (const auto& s : moreServers_) counts.push_back(s->sessionCount());
    return counts;
}

// serverLog_ is declared after the servers, so member destruction alone would end it first.
// Clearing here, clients before servers, keeps the log, the hosts and the hub alive until the last
// server is destroyed.
Harness::~Harness() {
    players_.clear();
    raws_.clear();
    server_.reset();
    moreServers_.clear();
}

const Clock& Harness::clock() const {
    if (kind_ == Kind::Memory) return manual_;
    return steady_;
}

TestPlayer& Harness::addUnconnected(const std::string& nickname, const std::string& userId,
                                    const std::string& appVersion) {
    // Held by pointer because the client keeps the addresses of host and events, and callers keep
    // the returned reference while players_ grows.
    auto p = std::make_unique<TestPlayer>();
    ClientSettings cs;
    cs.appVersion = appVersion;
    cs.nickname = nickname;
    cs.guestId = userId;
    std::unique_ptr<ClientTransport> transport;
    if (kind_ == Kind::Memory)
        transport = memory_->createClient();
    else
        transport = std::make_unique<EnetClientTransport>();
    p->client = std::make_unique<RealtimeClient>(cs, std::move(transport), clock());
    p->client->setObjectHost(&p->host);
    p->client->addListener(&p->events);
    players_.push_back(std::move(p));
    return *players_.back();
}

TestPlayer& Harness::connect(const std::string& nickname, const std::string& userId,
                             const std::string& appVersion) {
    TestPlayer& p = addUnconnected(nickname, userId, appVersion);
    p->connect("127.0.0.1", port_);
    runUntil([&] { return p->isConnected(); });
    return p;
}

// Returns after Hello and JoinRoom were sent and five steps have passed; the replies are not
// looked at here.
RawPeer& Harness::rawPeer(const std::string& userId, const std::string& room) {
    auto raw = std::make_unique<RawPeer>();
    if (kind_ == Kind::Memory)
        raw->transport = memory_->createClient();
    else
        raw->transport = std::make_unique<EnetClientTransport>();
    raw->transport->connect("127.0.0.1", port_);
    std::vector<TransportEvent> events;
    runUntil([&] {
        raw->transport->poll(events);
        for (auto& e : events)
            if (e.kind == TransportEvent::Kind::Connected) return true;
        return false;
    });
    raw->send(encodeMessage(msg::Hello{kProtocolVersion, "1.0", "raw", "", userId, 0}));
    raw->send(encodeMessage(msg::JoinRoom{room, ""}));
    settle(5);
    // Registered only now because step polls every peer in raws_ and discards the events, which
    // would swallow the Connected event awaited above.
    raws_.push_back(std::move(raw));
    return *raws_.back();
}

// Clients read first, then the server runs, then clients send, and the server runs again to pick
// up what was just sent. What it passes on is read by the other clients in the next step. Over UDP
// the ms argument has no effect, since time comes from the steady clock.
void Harness::step(uint32_t ms) {
    if (kind_ == Kind::Memory) {
        manual_.advance(ms);
        for (auto& p : players_) p->client->pump();
        std::vector<TransportEvent> ignored;
        for (auto& r : raws_) r->transport->poll(ignored);
        memory_->pumpServer();
        for (auto& p : players_) p->client->sendTick();
        memory_->pumpServer();
    } else {
        for (auto& p : players_) p->client->pump();
        std::vector<TransportEvent> ignored;
        for (auto& r : raws_) r->transport->poll(ignored);
        host_->servicePass(*server_, 1, steady_.nowMs());
        for (size_t i = 0; i < moreHosts_.size(); ++i)
            moreHosts_[i]->servicePass(*moreServers_[i], 0, steady_.nowMs());
        for (auto& p : players_) p->client->sendTick();
        host_->servicePass(*server_, 1, steady_.nowMs());
        for (size_t i = 0; i < moreHosts_.size(); ++i)
            moreHosts_[i]->servicePass(*moreServers_[i], 0, steady_.nowMs());
    }
}

// The condition is tested before each step, so one that already holds costs no time, and once more
// after the last step. The default 400 steps of 10 ms give 4000 ms on the manual clock.
bool Harness::runUntil(const std::function<bool()>& done, int maxSteps) {
    for (int i = 0; i < maxSteps; ++i) {
        if (done()) return true;
        step();
    }
    return done();
}

// Needs at least one player. Each join is awaited before the next begins, so players enter in the
// order of the vector; the first that fails to get in ends the call with false.
bool Harness::gather(const std::string& room, std::vector<TestPlayer*> players,
                     RoomCreateOptions options) {
    TestPlayer& creator = *players.front();
    creator->createRoom(room, options);
    if (!runUntil([&] { return creator->inRoom(); })) return false;
    for (size_t i = 1; i < players.size(); ++i) {
        TestPlayer& p = *players[i];
        std::string code;
        // A room created with a value under the server's codeKey is joined with that value;
        // otherwise the code stays empty.
        if (auto it = options.properties.find(server_->settings().codeKey);
            it != options.properties.end())
            code = it->second.asString();
        p->joinRoom(room, code);
        if (!runUntil([&] { return p->inRoom(); })) return false;
    }
    // The last player is in by now, but the earlier ones need a few steps to hear of it.
    settle(3);
    return true;
}

}  // namespace hh::test
