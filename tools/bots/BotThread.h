#pragma once

#include <cstdint>
#include <string>

#include "BotCharacter.h"
#include "platform/net/protocol/Endpoints.h"
#include "platform/net/protocol/ThreadTimes.h"

namespace hh::bots {

struct Options {
    std::string host = net::kLoopbackAddress;
    uint16_t port = net::kDefaultRoomPort;
    int clients = 100, roomSize = 4, seconds = 10, threads = 0, sendRate = 10;
    int connectRate = 1000;  // new connections per second, over all threads
    int pingEvery = 2;       // send ticks between two latency calls of a bot
    std::string appVersion = "bots";
};

struct Schedule {
    uint64_t startUs = 0, measureFromUs = 0, endUs = 0;
};

struct ThreadResult {
    Counters counters;
    uint64_t streamBytes = 0, streamRecords = 0, wireBytes = 0, characterTicks = 0;
    uint64_t receivedBytes = 0;  // everything the clients' sockets took in
    int inRoom = 0;
    net::ThreadTimes times;  // of the thread while measuring
};

// Runs bots [first, first + count) until the schedule ends. One thread waits on all its
// clients' sockets at once and serves a client when its socket has data or its send tick is
// due, so a thread of a thousand clients does not sweep them all to find the few with news.
void runBotThread(const Options& o, int first, int count, const Schedule& schedule,
                  ThreadResult& out);

uint64_t nowUs();

}  // namespace hh::bots
