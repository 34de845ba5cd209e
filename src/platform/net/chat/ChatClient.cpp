/*
 * Runs the client end of the chat protocol as a small state machine over a transport. connect()
 * opens the link, the transport's Connected event sends Hello, and only the Welcome reply enables
 * subscribing, unsubscribing and publishing, which silently do nothing before it. Channels are
 * added and removed by the service's replies, not by the requests, and losing the link forgets
 * them all. service() has to be called regularly, since it polls, dispatches to the listener and
 * flushes what was sent.
 */
#include "ChatClient.h"

#include <algorithm>

#include "platform/net/protocol/Wire.h"

namespace hh::net::chat {

namespace {
// Generous for one line of history, bounded so that a broken service cannot make us allocate.
constexpr size_t kMaxText = 4096;
// A Subscribed reply announcing more lines than this is dropped whole, before any line is read.
constexpr size_t kMaxHistory = 1000;
}  // namespace

// At least one line is kept, so a bound of 0 acts as 1 and a line just added survives trim().
ChatClient::ChatClient(std::unique_ptr<ClientTransport> transport, size_t keptLines)
    : transport_(std::move(transport)), keptLines_(std::max<size_t>(keptLines, 1)) {}

ChatClient::~ChatClient() {
    if (linked_) transport_->disconnect();
}

// True means the link is being made, not that the service has accepted us; connected() tells that.
// The ticket and name are stored because Hello goes out later, from service(). On a client already
// linked the new arguments are ignored.
bool ChatClient::connect(const std::string& host, uint16_t port, std::string ticket,
                         std::string guestName) {
    if (linked_) return true;
    ticket_ = std::move(ticket);
    guestName_ = std::move(guestName);
    linked_ = transport_->connect(host, port);
    return linked_;
}

// Leaving on purpose does not call the listener, unlike lost().
void ChatClient::disconnect() {
    if (!linked_) return;
    transport_->disconnect();
    linked_ = welcomed_ = false;
    channels_.clear();
}

void ChatClient::service() {
    if (!linked_) return;
    std::vector<TransportEvent> events;
    transport_->poll(events);
    for (auto& e : events) {
        switch (e.kind) {
            case TransportEvent::Kind::Connected:
                transport_->send(kChannel,
                                 WireWriter(static_cast<uint8_t>(Op::Hello))
                                     .varint(kProtocolVersion)
                                     .str(ticket_)
                                     .str(guestName_)
                                     .take(),
                                 true);
                break;
            case TransportEvent::Kind::Disconnected:
                lost("connection lost");
                break;
            case TransportEvent::Kind::Received:
                received(e.data);
                break;
        }
        // Handling an event can end the link, through a refusal or a listener that calls
        // disconnect(). The events left in the batch belong to that dead link and are skipped.
        if (!linked_) break;
    }
    if (linked_) transport_->flushSends();
}

// The channel shows up in channels() only once the Subscribed reply arrives.
void ChatClient::subscribe(const std::string& name, uint32_t historyLines) {
    if (!welcomed_) return;
    transport_->send(
        kChannel,
        WireWriter(static_cast<uint8_t>(Op::Subscribe)).str(name).varint(historyLines).take(),
        true);
}

void ChatClient::unsubscribe(const std::string& name) {
    if (!welcomed_) return;
    transport_->send(kChannel, WireWriter(static_cast<uint8_t>(Op::Unsubscribe)).str(name).take(),
                     true);
}

void ChatClient::publish(const std::string& name, const std::string& text) {
    if (!welcomed_ || text.empty()) return;
    transport_->send(
        kChannel, WireWriter(static_cast<uint8_t>(Op::Publish)).str(name).str(text).take(), true);
}

bool ChatClient::addLocalLine(const std::string& name, Line line) {
    // Looked up first because channel() would create a missing entry and make an unsubscribed
    // channel look subscribed.
    if (!findChannel(name)) return false;
    ChatChannel& c = channel(name);
    c.lines.push_back(std::move(line));
    trim(c);
    return true;
}

void ChatClient::clearLines(const std::string& name) {
    if (findChannel(name)) channel(name).lines.clear();
}

const ChatChannel* ChatClient::findChannel(const std::string& name) const {
    for (const auto& c : channels_)
        if (c.name == name) return &c;
    return nullptr;
}

// Finds the channel or appends an empty one. The reference points into the vector, so adding or
// removing a channel can invalidate it.
ChatChannel& ChatClient::channel(const std::string& name) {
    for (auto& c : channels_)
        if (c.name == name) return c;
    channels_.push_back({name, {}});
    return channels_.back();
}

void ChatClient::trim(ChatChannel& c) const {
    while (c.lines.size() > keptLines_) c.lines.pop_front();
}

// State is cleared before the callback, so the listener already sees a client without link or
// channels. The earlier value of linked_ keeps a loss from being reported twice.
void ChatClient::lost(const std::string& reason) {
    bool was = linked_;
    linked_ = welcomed_ = false;
    channels_.clear();
    if (was && listener_) listener_->onChatDisconnected(reason);
}

// Fields are read in wire order into locals and r.ok() is checked before channels or the sender
// change, so a truncated message leaves them as they were. Unknown ops are ignored.
void ChatClient::received(std::string_view data) {
    WireReader r(data);
    auto op = static_cast<Op>(r.u8());
    switch (op) {
        case Op::Welcome: {
            std::string sender = r.str(kMaxText);
            // A second Welcome on the same link is ignored, so onChatConnected is heard once per
            // connection.
            if (!r.ok() || welcomed_) return;
            sender_ = std::move(sender);
            welcomed_ = true;
            if (listener_) listener_->onChatConnected();
            return;
        }
        case Op::Refused: {
            // The code is read only to step past it to the text.
            r.zigzag();
            std::string text = r.str(kMaxText);
            transport_->disconnect();
            // Set before lost() so that a listener asking refused() in its callback gets the right
            // answer. A garbled refusal still ends the link, with a generic reason.
            refused_ = true;
            lost(r.ok() ? text : "refused");
            return;
        }
        case Op::Subscribed: {
            std::string name = r.str(kMaxText);
            uint64_t count = r.varint();
            if (!r.ok() || count > kMaxHistory) return;
            std::vector<Line> history;
            for (uint64_t i = 0; i < count && r.ok(); ++i) {
                Line line;
                line.sender = r.str(kMaxText);
                line.text = r.str(kMaxText);
                history.push_back(std::move(line));
            }
            if (!r.ok()) return;
            ChatChannel& c = channel(name);
            // Assigning replaces what was there, so subscribing again to a known channel does not
            // duplicate its history.
            c.lines.assign(history.begin(), history.end());
            trim(c);
            if (listener_) {
                listener_->onSubscribed(name);
                // Counts the lines received, not those kept: 300 lines of history with a bound of
                // 200 are reported as 300.
                if (!history.empty()) listener_->onGetMessages(name, history.size());
            }
            return;
        }
        case Op::Message: {
            std::string name = r.str(kMaxText);
            Line line;
            line.sender = r.str(kMaxText);
            line.text = r.str(kMaxText);
            // A line for a channel we do not hold is dropped rather than creating it.
            if (!r.ok() || !findChannel(name)) return;
            ChatChannel& c = channel(name);
            c.lines.push_back(std::move(line));
            trim(c);
            if (listener_) listener_->onGetMessages(name, 1);
            return;
        }
        case Op::Unsubscribed: {
            std::string name = r.str(kMaxText);
            if (!r.ok()) return;
            std::erase_if(channels_, [&](const ChatChannel& c) { return c.name == name; });
            if (listener_) listener_->onUnsubscribed(name);
            return;
        }
        case Op::Notice: {
            auto code = static_cast<int32_t>(r.zigzag());
            std::string text = r.str(kMaxText);
            if (r.ok() && listener_) listener_->onNotice(code, text);
            return;
        }
        default:
            return;
    }
}

}  // namespace hh::net::chat
