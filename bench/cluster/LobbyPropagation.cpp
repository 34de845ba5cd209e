// How long a room made on one server takes to show in another server's lobby, and how long a
// player of that lobby takes to be in it (the move included). Prints one SUMMARY line.
//
//   lobby_propagation_bench [ROOMS]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "ClusterProcesses.h"
#include "platform/net/client/EnetClientTransport.h"
#include "platform/net/client/RealtimeClient.h"
#include "platform/net/protocol/SessionTicket.h"

using namespace hh;
using Clock = std::chrono::steady_clock;

namespace {

// Runs one Redis and two servers that share it, then repeats the same trial for each room. A maker
// on the first server creates a room, and a watcher in the second server's lobby waits to see it
// and then joins it. client() starts each connection and pumpUntil() drives both clients while
// timing the wait, so nothing moves on the client side between those calls. The two lists of times
// are summed up once all the rooms are done.
constexpr const char* kSecret = "cluster-test-secret";

// Returns before the connection is up; the caller pumps until isConnected(). The ticket lasts 600
// seconds, ample since each client serves one room, whose five waits add up to 17 seconds at most.
std::unique_ptr<net::RealtimeClient> client(const net::Clock& clock, const std::string& user,
                                            uint16_t port) {
    net::ClientSettings cs;
    cs.nickname = user;
    cs.ticket =
        net::issueTicket({user, user, static_cast<int64_t>(std::time(nullptr)) + 600}, kSecret);
    cs.autoSceneSync = false;
    auto c = std::make_unique<net::RealtimeClient>(cs, std::make_unique<net::EnetClientTransport>(),
                                                   clock);
    c->connect("127.0.0.1", port);
    return c;
}

// Returns the milliseconds until done() holds, or -1 on timeout. The test comes after a round of
// pumping, so a condition that is already true still costs one pass. The 200 microsecond sleep
// between passes limits how finely a wait can be measured.
template <class Done>
double pumpUntil(std::vector<net::RealtimeClient*> clients, Done done, int timeoutMs) {
    auto start = Clock::now();
    while (Clock::now() - start < std::chrono::milliseconds(timeoutMs)) {
        for (auto* c : clients) {
            c->pump();
            c->sendTick();
        }
        if (done()) return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return -1;
}

// Takes the list by value so that sorting leaves the caller's order alone. With 30 values, a share
// of 0.5 picks index 15 and 0.99 picks index 29, the largest; the min keeps a share of 1 inside
// the list.
double percentile(std::vector<double> v, double share) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(share * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    // No argument means 30 rooms. Text that is not a number gives 0 from atoi and is raised to 1,
    // so the lists are never empty when max_element is dereferenced at the end.
    int rooms = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    auto folder = std::filesystem::temp_directory_path() /
                  ("hh-lobby-propagation-" + std::to_string(getpid()));
    // Redis has to run first, because both servers are started with its address.
    test::RedisProcess redis(folder / "redis");
    if (!redis.start()) return std::fprintf(stderr, "redis-server did not start\n"), 1;
    test::ServerOptions o;
    o.redis = redis.address();
    test::ServerProcess one(folder, "one"), two(folder, "two");
    if (!one.start(o) || !two.start(o)) return std::fprintf(stderr, "servers did not start\n"), 1;
    net::SteadyClock clock;
    std::vector<double> listed, joined;
    for (int i = 0; i < rooms; ++i) {
        auto maker = client(clock, "maker" + std::to_string(i), one.port());
        auto watcher = client(clock, "watcher" + std::to_string(i), two.port());
        pumpUntil(
            {maker.get(), watcher.get()},
            [&] { return maker->isConnected() && watcher->isConnected(); }, 3000);
        watcher->joinLobby();
        pumpUntil(
            {maker.get(), watcher.get()}, [&] { return watcher->inLobby(); }, 3000);
        // A new name each round keeps a room left from an earlier round from ending the wait too
        // soon.
        std::string name = "room-" + std::to_string(i);
        net::RoomCreateOptions ro;
        ro.maxPlayers = 4;
        maker->createRoom(name, ro);
        // The listing time starts only once the maker knows it is in the room, not when the
        // request is sent. A listing that reaches the watcher during this wait is therefore
        // recorded as close to zero.
        pumpUntil(
            {maker.get(), watcher.get()}, [&] { return maker->inRoom(); }, 3000);
        double ms = pumpUntil(
            {maker.get(), watcher.get()}, [&] { return watcher->roomList().count(name) != 0; },
            3000);
        if (ms < 0) return std::fprintf(stderr, "room %s never listed\n", name.c_str()), 1;
        listed.push_back(ms);
        watcher->joinRoom(name);
        // The clock starts right after the join request, so the time covers the watcher's whole
        // way from the second server into the room.
        ms = pumpUntil(
            {maker.get(), watcher.get()}, [&] { return watcher->inRoom(); }, 5000);
        if (ms < 0) return std::fprintf(stderr, "room %s never joined\n", name.c_str()), 1;
        joined.push_back(ms);
    }
    std::error_code ec;
    // With an error code this overload does not throw on a file system error, so the results are
    // still printed.
    std::filesystem::remove_all(folder, ec);
    std::printf(
        "SUMMARY lobby_propagation rooms=%d listed_p50_ms=%.1f listed_p99_ms=%.1f "
        "listed_max_ms=%.1f join_across_p50_ms=%.1f join_across_max_ms=%.1f\n",
        rooms, percentile(listed, 0.5), percentile(listed, 0.99),
        *std::max_element(listed.begin(), listed.end()), percentile(joined, 0.5),
        *std::max_element(joined.begin(), joined.end()));
    return 0;
}
