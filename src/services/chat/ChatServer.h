/*
 * Declares the chat server, its limits and its counters. The server is driven through the
 * PacketHandler callbacks and answers through the sink it is given. Sessions are keyed by peer and
 * channels by name; they refer to each other by these keys, not by pointers, so either side can be
 * erased without leaving a dangling link.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/net/chat/ChatProtocol.h"
#include "platform/net/protocol/Clock.h"
#include "platform/net/protocol/Transport.h"
#include "services/realtime/Session.h"

namespace hh::net {
// The handlers take the reader by reference, so a declaration is enough here.
class WireReader;
}

namespace hh::chat {

struct ChatSettings {
    std::string ticketSecret;
    // When set, a client without a ticket may choose its own sender name.
    bool allowGuests = false;
    uint32_t maxPacketBytes = 2048;
    uint32_t maxLineBytes = 512;  // a line's text
    uint32_t maxNameBytes = 96;   // channel and sender names
    uint32_t historyLines = 50;   // kept per channel for those who subscribe later
    uint32_t channelsPerClient = 8;
    // Counts channels that have subscribers, since one is erased when its last subscriber leaves.
    uint32_t maxChannels = 20000;
    uint32_t linesPerSecond = 2;  // sustained requests per client; more are dropped
    uint32_t lineBurst = 8;
};

// Running totals since construction. A line published to five subscribers adds 1 to linesPublished
// and 5 to linesDelivered.
struct ChatStats {
    uint64_t droppedMalformed = 0;
    uint64_t droppedOversized = 0;
    uint64_t droppedFlood = 0;
    uint64_t droppedNotAllowed = 0;
    uint64_t linesPublished = 0;
    uint64_t linesDelivered = 0;
};

// The chat service: connections that prove who they are with a session ticket, channels by
// name, each with a bounded history, and lines stamped with the sender the ticket names.
class ChatServer final : public net::PacketHandler {
  public:
    using LogSink = std::function<void(std::string_view)>;

    // The sink and the clock are kept by reference and must outlive the server; the settings are
    // its own copy.
    ChatServer(ChatSettings settings, net::PacketSink& sink, const net::Clock& clock,
               LogSink log = {});
    ~ChatServer() override;

    void peerConnected(net::PeerId peer, std::string address) override;
    void peerReceived(net::PeerId peer, uint8_t channel, std::string_view data,
                      bool reliable) override;
    void peerDisconnected(net::PeerId peer) override;
    void service(uint64_t nowMs) override;

    const ChatStats& stats() const { return stats_; }
    size_t sessionCount() const { return sessions_.size(); }
    size_t channelCount() const { return channels_.size(); }

  private:
    struct Session {
        explicit Session(const ChatSettings& s) : allowance(s.linesPerSecond, s.lineBurst) {}
        // Set once by a successful hello; requests are refused before that.
        bool welcomed = false;
        std::string sender;
        // Mirrors the subscriber sets, so a disconnect finds its channels without searching all of
        // them.
        std::set<std::string> channels;
        realtime::TokenBucket allowance;
        // Clock time of the last flood notice, which spaces the next one.
        uint64_t lastSlowNoticeMs = 0;
    };
    struct Channel {
        // Never empty between calls: subscribe adds the peer at once, and leaveChannel erases a
        // channel that has none left.
        std::set<net::PeerId> subscribers;
        std::deque<net::chat::Line> history;
    };

    void hello(net::PeerId peer, Session& s, net::WireReader& r);
    void subscribe(net::PeerId peer, Session& s, net::WireReader& r);
    void unsubscribe(net::PeerId peer, Session& s, net::WireReader& r);
    void publish(net::PeerId peer, Session& s, net::WireReader& r);
    void leaveChannel(net::PeerId peer, const std::string& name);
    void refuse(net::PeerId peer, int32_t code, std::string_view text);
    void notice(net::PeerId peer, int32_t code, std::string_view text);
    bool acceptableName(std::string_view name) const;

    ChatSettings settings_;
    net::PacketSink& sink_;
    const net::Clock& clock_;
    LogSink log_;
    ChatStats stats_;
    std::unordered_map<net::PeerId, std::unique_ptr<Session>> sessions_;
    std::map<std::string, Channel, std::less<>> channels_;
};

}  // namespace hh::chat
