#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace hh::admin {

struct RoomStatus {
    std::string name;
    std::string appVersion;
    int players = 0;
    int maxPlayers = 0;
    bool visible = true;
    bool open = true;
    bool coded = false;
};

// What one server reports about itself, taken on its own thread and read by the admin port.
struct ServerStatus {
    std::string id;         // host:port of its room service
    int64_t startedAt = 0;  // unix seconds
    int64_t takenAt = 0;
    uint64_t sessions = 0;  // connected clients: the CCU
    uint64_t players = 0;   // of them, in a room
    uint64_t rooms = 0;
    uint64_t relayedEvents = 0;  // calls and stream records since start
    double relayedPerSecond = 0;
    uint64_t relayP50Us = 0, relayP99Us = 0, relayMaxUs = 0;
    uint64_t bans = 0;  // accounts the global blacklist names
    uint64_t droppedMalformed = 0, droppedOversized = 0, droppedFlood = 0, droppedNotAllowed = 0;
    uint64_t transportErrors = 0;
    std::vector<RoomStatus> roomList;  // the busiest first, capped
};

// The latest status of this server (and of the others it knows of), plus the last error lines
// of its log. Written by the server's loop, read by the admin service's threads.
class StatusBoard {
  public:
    static constexpr size_t kRecentErrors = 50;

    void publish(ServerStatus own, std::vector<ServerStatus> others = {});
    void noteError(std::string line);

    struct View {
        ServerStatus own;
        std::vector<ServerStatus> others;
        std::deque<std::string> recentErrors;  // oldest first
    };
    View view() const;

  private:
    mutable std::mutex mutex_;
    View view_;
};

// Whether a log line reports a fault an operator should see on the status page.
bool looksLikeError(std::string_view line);

}  // namespace hh::admin
