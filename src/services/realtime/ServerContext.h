#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "Outbox.h"
#include "ServerSettings.h"

namespace hh::realtime {

class Room;
struct Session;

struct ServerStats {
    uint64_t droppedMalformed = 0;
    uint64_t droppedOversized = 0;
    uint64_t droppedFlood = 0;
    uint64_t droppedNotAllowed = 0;
    uint64_t relayedCalls = 0;
    uint64_t relayedStreamRecords = 0;
    uint64_t cacheRefused = 0;
    uint64_t transportErrors = 0;
    uint64_t closedWithoutHello = 0;
};

// What rooms share with the server that holds them.
struct ServerContext {
    const ServerSettings& settings;
    Outbox& outbox;
    ServerStats& stats;
    std::function<void(std::string_view)> log;
    std::function<void(Room&)> roomChanged;       // lobby-visible state changed
    std::function<void(Session&)> memberChanged;  // a session entered or left a room
    uint64_t nowMs = 0;
};

}  // namespace hh::realtime
