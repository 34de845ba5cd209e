#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "ChatProtocol.h"
#include "platform/net/protocol/Transport.h"

namespace hh::net::chat {

// A subscribed channel as this client has seen it: the history the service sent on
// subscribing, then every line since, the oldest dropped past the client's bound.
struct ChatChannel {
    std::string name;
    std::deque<Line> lines;
};

class ChatListener {
  public:
    virtual ~ChatListener() = default;
    virtual void onChatConnected() {}
    virtual void onChatDisconnected(const std::string& /*reason*/) {}
    virtual void onSubscribed(const std::string& /*channel*/) {}
    virtual void onUnsubscribed(const std::string& /*channel*/) {}
    // `added` lines arrived on `channel` (its history on subscribing counts as arrived).
    virtual void onGetMessages(const std::string& /*channel*/, size_t /*added*/) {}
    virtual void onNotice(int32_t /*code*/, const std::string& /*text*/) {}
};

// The client side of the chat service over any transport. Everything it reports happens
// inside service(), on the caller's thread.
class ChatClient {
  public:
    explicit ChatClient(std::unique_ptr<ClientTransport> transport, size_t keptLines = 200);
    ~ChatClient();

    void setListener(ChatListener* listener) { listener_ = listener; }
    // With a session ticket, or (development services only) a guest name.
    bool connect(const std::string& host, uint16_t port, std::string ticket, std::string guestName);
    void disconnect();
    void service();

    bool connected() const { return welcomed_; }
    // Neither connected nor on the way: the link dropped or was never made.
    bool lostLink() const { return !linked_; }
    // The service said no (a bad ticket, another protocol): trying again would not help.
    bool refused() const { return refused_; }
    // The name the service stamps on this client's lines.
    const std::string& sender() const { return sender_; }

    void subscribe(const std::string& channel, uint32_t historyLines);
    void unsubscribe(const std::string& channel);
    void publish(const std::string& channel, const std::string& text);

    // A line shown only here (no service call); false when the channel is not subscribed.
    bool addLocalLine(const std::string& channel, Line line);
    // Forgets the lines this client keeps of a channel.
    void clearLines(const std::string& channel);

    const ChatChannel* findChannel(const std::string& name) const;
    // In the order they were subscribed.
    const std::vector<ChatChannel>& channels() const { return channels_; }

  private:
    void received(std::string_view data);
    ChatChannel& channel(const std::string& name);
    void trim(ChatChannel& c) const;
    void lost(const std::string& reason);

    std::unique_ptr<ClientTransport> transport_;
    size_t keptLines_;
    ChatListener* listener_ = nullptr;
    std::string ticket_, guestName_;
    bool linked_ = false;
    bool welcomed_ = false;
    bool refused_ = false;
    std::string sender_;
    std::vector<ChatChannel> channels_;
};

}  // namespace hh::net::chat
