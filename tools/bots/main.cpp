// hookhammer-bots: N headless clients against a room server; prints one JSON line.
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BotThread.h"

namespace {

using hh::bots::Options;

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        try {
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
            } else if (k == "--connect-rate") {
                o.connectRate = std::stoi(v);
            } else if (k == "--ping-every") {
                o.pingEvery = std::stoi(v);
            } else if (k == "--app-version") {
                o.appVersion = v;
            } else {
                return false;
            }
        } catch (const std::exception&) {
            return false;
        }
    }
    return o.clients > 0 && o.roomSize > 0 && o.seconds > 0 && o.threads >= 0 && o.sendRate > 0 &&
           o.connectRate > 0 && o.pingEvery > 0;
}

// One thread per core the process may run on (taskset narrows it).
int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 2;
    return std::max(1, CPU_COUNT(&set));
}

}  // namespace

int main(int argc, char** argv) {
    using namespace hh::bots;
    Options o;
    if ((argc > 1 && std::strcmp(argv[1], "--help") == 0) || argc % 2 == 0 ||
        !parse(argc, argv, o)) {
        std::fprintf(
            stderr,
            "usage: hookhammer-bots --server HOST:PORT --clients N --room-size K "
            "--seconds S [--threads T (default: one per usable core)] [--send-rate R] "
            "[--connect-rate C per second] [--ping-every TICKS (default 2)] [--app-version V]\n");
        return 2;
    }
    if (o.threads == 0) o.threads = usableCores();
    o.threads = std::min(o.threads, o.clients);
    Schedule schedule;
    schedule.startUs = nowUs();
    // Connecting and gathering rooms takes a moment; the measurement starts after it.
    uint64_t ramp =
        1000000ULL * static_cast<uint64_t>(o.clients) / static_cast<uint64_t>(o.connectRate);
    schedule.measureFromUs = schedule.startUs + ramp + 3000000;
    schedule.endUs = schedule.measureFromUs + static_cast<uint64_t>(o.seconds) * 1000000;
    std::vector<ThreadResult> results(static_cast<size_t>(o.threads));
    std::vector<std::thread> workers;
    // Rooms stay inside one thread so that a room's bots share one service loop.
    int rooms = (o.clients + o.roomSize - 1) / o.roomSize;
    int first = 0;
    for (int t = 0; t < o.threads; ++t) {
        int roomsHere = rooms / o.threads + (t < rooms % o.threads ? 1 : 0);
        int count = std::min(roomsHere * o.roomSize, o.clients - first);
        workers.emplace_back(runBotThread, std::cref(o), first, count, std::cref(schedule),
                             std::ref(results[static_cast<size_t>(t)]));
        first += count;
    }
    for (auto& w : workers) w.join();

    ThreadResult total;
    for (auto& r : results) {
        Counters& c = total.counters;
        c.events += r.counters.events;
        c.streamReads += r.counters.streamReads;
        c.latencyUs.insert(c.latencyUs.end(), r.counters.latencyUs.begin(),
                           r.counters.latencyUs.end());
        c.connectFailed += r.counters.connectFailed;
        c.disconnected += r.counters.disconnected;
        c.opFailed += r.counters.opFailed;
        c.gatheringFailed += r.counters.gatheringFailed;
        c.notInRoom += r.counters.notInRoom;
        total.streamBytes += r.streamBytes;
        total.wireBytes += r.wireBytes;
        total.receivedBytes += r.receivedBytes;
        total.characterTicks += r.characterTicks;
        total.streamRecords += r.streamRecords;
        total.inRoom += r.inRoom;
        total.times.cpuNs += r.times.cpuNs;
        total.times.waitNs += r.times.waitNs;
    }
    const Counters& c = total.counters;
    uint64_t errors = c.connectFailed + c.disconnected + c.opFailed + c.notInRoom;
    auto& lat = total.counters.latencyUs;
    std::sort(lat.begin(), lat.end());
    auto pct = [&](double p) {
        return lat.empty()
                   ? 0.0
                   : lat[std::min(lat.size() - 1, static_cast<size_t>(p * lat.size()))] / 1000.0;
    };
    double ticks = static_cast<double>(std::max<uint64_t>(total.characterTicks, 1));
    // Every character tick is read by the other members of its room.
    double expectedReads = ticks * (o.roomSize - 1);
    std::printf(
        "{\"clients\":%d,\"rooms\":%d,\"threads\":%d,\"events_per_s\":%.0f,\"p50_ms\":%.3f,"
        "\"p90_ms\":%.3f,\"p99_ms\":%.3f,\"p999_ms\":%.3f,\"max_ms\":%.3f,\"latency_samples\":%zu,"
        "\"bytes_per_tick\":%.2f,\"wire_bytes_per_tick\":%.2f,\"download_bytes_per_s\":%.0f,"
        "\"stream_reads_share\":%.4f,"
        "\"errors\":%llu,\"error_kinds\":{\"connect\":%llu,\"disconnect\":%llu,"
        "\"op_failed\":%llu,\"not_in_room\":%llu},\"failed_while_gathering\":%llu,"
        "\"cpu_ms_per_s\":%.0f,\"cpu_wait_ms_per_s\":%.0f}\n",
        o.clients, rooms, o.threads, static_cast<double>(c.events) / o.seconds, pct(0.5), pct(0.9),
        pct(0.99), pct(0.999), lat.empty() ? 0.0 : lat.back() / 1000.0, lat.size(),
        static_cast<double>(total.streamBytes) / ticks,
        static_cast<double>(total.wireBytes) / ticks,
        static_cast<double>(total.receivedBytes) / o.clients / o.seconds,
        static_cast<double>(c.streamReads) / expectedReads, static_cast<unsigned long long>(errors),
        static_cast<unsigned long long>(c.connectFailed),
        static_cast<unsigned long long>(c.disconnected),
        static_cast<unsigned long long>(c.opFailed), static_cast<unsigned long long>(c.notInRoom),
        static_cast<unsigned long long>(c.gatheringFailed),
        static_cast<double>(total.times.cpuNs) / 1e6 / o.seconds,
        static_cast<double>(total.times.waitNs) / 1e6 / o.seconds);
    return errors == 0 ? 0 : 1;
}
