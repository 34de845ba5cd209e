#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include <netinet/in.h>

#include "platform/net/protocol/Clock.h"
#include "services/realtime/Session.h"

namespace hh::net {
class WireReader;
}

namespace hh::voice {

// Asks the room service whether a user is in a room. The answer may come later and on another
// thread; the relay takes it up on its next pass.
class RoomMembership {
  public:
    virtual ~RoomMembership() = default;
    virtual void ask(const std::string& userId, const std::string& roomName,
                     std::function<void(bool)> answer) = 0;
};

struct VoiceRelaySettings {
    std::string bind = "0.0.0.0";
    uint16_t port = 5057;
    std::string ticketSecret;
    bool allowGuests = false;
    std::string key;  // signs entry tokens
    uint32_t tokenSeconds = 60;
    uint32_t memberTimeoutMs = 10000;
    uint32_t recheckMs = 3000;  // how often a member's place in the room is confirmed
    uint32_t membersPerRoom = 32;
    uint32_t maxMembers = 20000;
    uint32_t maxPendingChecks = 4096;
    uint32_t packetsPerSecond = 100;  // a talker sends 50
    uint32_t packetBurst = 150;
    uint32_t socketBytes = 4 * 1024 * 1024;
    double testDropShare = 0;  // tests: share of relayed audio thrown away
    uint64_t testDropSeed = 1;
};

struct VoiceRelayStats {
    uint64_t droppedMalformed = 0;
    uint64_t droppedOversized = 0;
    uint64_t droppedFlood = 0;
    uint64_t droppedNotMember = 0;
    uint64_t droppedForTest = 0;
    uint64_t tokensIssued = 0;
    uint64_t tokensRefused = 0;
    uint64_t joinsRefused = 0;
    uint64_t audioIn = 0;
    uint64_t audioOut = 0;
    uint64_t evicted = 0;
};

// Voice rooms on one UDP socket. A client first asks for an entry token with its session
// ticket and the room it plays in; the token is issued only when the room service confirms the
// session is in that room, and names the voice room derived from it ("房间名: " + room name).
// With the token the client joins; its audio then goes to every other member of that voice
// room, and nowhere else.
class VoiceRelay {
  public:
    using LogSink = std::function<void(std::string_view)>;

    VoiceRelay(VoiceRelaySettings settings, RoomMembership& membership, const net::Clock& clock,
               LogSink log = {});
    ~VoiceRelay();
    VoiceRelay(const VoiceRelay&) = delete;
    VoiceRelay& operator=(const VoiceRelay&) = delete;

    bool start(std::string& error);
    uint16_t port() const { return port_; }
    // Waits up to `timeoutMs` for datagrams, handles them, then runs timers.
    void servicePass(uint32_t timeoutMs);

    // One datagram as if it had arrived from `from` (also what the fuzz tests drive).
    void received(const sockaddr_in& from, std::string_view data);

    const VoiceRelayStats& stats() const { return stats_; }
    size_t memberCount() const { return members_.size(); }

  private:
    struct Member {
        Member(uint32_t perSecond, uint32_t burst) : allowance(perSecond, burst) {}
        uint32_t id = 0;
        sockaddr_in address{};
        std::string identity, voiceRoom, userId, roomName;
        uint64_t lastHeardMs = 0, lastCheckMs = 0;
        bool checking = false;
        realtime::TokenBucket allowance;
    };
    struct Check {
        enum class Kind { Token, Recheck } kind;
        uint32_t requestId = 0;
        sockaddr_in from{};
        std::string userId, roomName, voiceRoom, identity;
        uint32_t memberId = 0;
        bool inRoom = false;
    };

    void tokenRequest(const sockaddr_in& from, net::WireReader& r, size_t size);
    void join(const sockaddr_in& from, net::WireReader& r);
    void audio(const sockaddr_in& from, net::WireReader& r, std::string_view data);
    void leave(const sockaddr_in& from, net::WireReader& r, bool keepalive);
    void answered(Check& check);
    void timers();
    void remove(uint32_t memberId, int32_t refusal);
    void sendTo(const sockaddr_in& to, std::string_view data);
    void refuse(const sockaddr_in& to, uint32_t requestId, int32_t code, std::string_view text);
    void announce(const std::string& voiceRoom, uint8_t event, const Member& who, uint32_t except);
    Member* memberFrom(const sockaddr_in& from, uint32_t id);
    void ask(Check check);

    VoiceRelaySettings settings_;
    RoomMembership& membership_;
    const net::Clock& clock_;
    LogSink log_;
    int socket_ = -1;
    uint16_t port_ = 0;
    VoiceRelayStats stats_;
    std::unordered_map<uint32_t, std::unique_ptr<Member>> members_;
    std::map<std::string, std::vector<uint32_t>> rooms_;  // voice room → member ids
    std::mt19937 random_;
    std::mt19937_64 dropRandom_;
    uint64_t lastTimersMs_ = 0;

    // Shared with the answers still out, so that one arriving after the relay is gone is
    // harmless.
    struct AnswerBox {
        std::mutex mutex;
        std::vector<Check> checks;
    };
    std::shared_ptr<AnswerBox> answers_ = std::make_shared<AnswerBox>();
    size_t pendingChecks_ = 0;
};

}  // namespace hh::voice
