/*
 * Runs the chat protocol on top of a packet sink. Each connection has a session, and peerReceived
 * puts its packets through size, greeting and rate checks before a handler parses the rest. A
 * successful hello must come first, since it fixes the sender name that publish stamps on lines. A
 * subscription is recorded twice, in the session's channel names and in the channel's subscriber
 * set, and both must change together. Nothing here locks, so calls must not overlap.
 */
#include "ChatServer.h"

#include <ctime>

#include "platform/net/chat/ChatText.h"
#include "platform/net/protocol/SessionTicket.h"
#include "platform/net/protocol/Wire.h"

namespace hh::chat {

using net::WireReader;
using net::WireWriter;
using net::chat::Op;
namespace notice = net::chat::notice;

namespace {

int64_t unixSeconds() {
    return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

ChatServer::ChatServer(ChatSettings settings, net::PacketSink& sink, const net::Clock& clock,
                       LogSink log)
    : settings_(std::move(settings)), sink_(sink), clock_(clock), log_(std::move(log)) {}

ChatServer::~ChatServer() = default;

// The session exists before the client has said who it is; until hello succeeds, it can do nothing
// but greet.
void ChatServer::peerConnected(net::PeerId peer, std::string) {
    sessions_[peer] = std::make_unique<Session>(settings_);
}

void ChatServer::peerDisconnected(net::PeerId peer) {
    auto it = sessions_.find(peer);
    if (it == sessions_.end()) return;
    // leaveChannel changes the channel map and not the session's own set, so looping over that set
    // is fine. The session goes last because the loop reads the names it owns.
    for (const std::string& name : it->second->channels) leaveChannel(peer, name);
    sessions_.erase(it);
}

// No work hangs on a tick: the rate limit reads the clock when a packet arrives.
void ChatServer::service(uint64_t) {}

void ChatServer::peerReceived(net::PeerId peer, uint8_t, std::string_view data, bool) {
    auto it = sessions_.find(peer);
    if (it == sessions_.end()) return;
    Session& s = *it->second;
    // Checked before any parsing, so an oversized packet costs no decoding and no allowance.
    if (data.size() > settings_.maxPacketBytes) {
        ++stats_.droppedOversized;
        return;
    }
    WireReader r(data);
    auto op = static_cast<Op>(r.u8());
    if (!r.ok()) {
        ++stats_.droppedMalformed;
        return;
    }
    // Hello is handled ahead of the allowance and takes nothing from it. A second one is dropped,
    // so a sender name cannot change during a connection.
    if (op == Op::Hello) {
        if (s.welcomed) {
            ++stats_.droppedNotAllowed;
            return;
        }
        hello(peer, s, r);
        return;
    }
    if (!s.welcomed) {
        ++stats_.droppedNotAllowed;
        return;
    }
    // Every request costs the same: a client that floods is held to the steady rate, and only
    // its own requests are dropped.
    uint64_t now = clock_.nowMs();
    if (!s.allowance.take(1, now)) {
        ++stats_.droppedFlood;
        // At most one notice per second goes out, so a flood of requests does not cause an equal
        // flood of answers. The dropped requests are still all counted.
        if (now - s.lastSlowNoticeMs >= 1000) {
            s.lastSlowNoticeMs = now;
            notice(peer, notice::Slowed, "too many lines; wait a moment");
        }
        return;
    }
    switch (op) {
        case Op::Subscribe:
            subscribe(peer, s, r);
            break;
        case Op::Unsubscribe:
            unsubscribe(peer, s, r);
            break;
        case Op::Publish:
            publish(peer, s, r);
            break;
        default:
            ++stats_.droppedMalformed;
            break;
    }
}

// Reads the whole greeting before judging it, and trailing bytes make it malformed. Each refusal
// ends the connection, so the function returns at once and leaves the session alone.
void ChatServer::hello(net::PeerId peer, Session& s, WireReader& r) {
    uint64_t protocol = r.varint();
    std::string ticket = r.str(4096);
    std::string guestName = r.str(settings_.maxNameBytes);
    if (!r.ok() || !r.atEnd()) {
        ++stats_.droppedMalformed;
        refuse(peer, net::chat::refusal::Malformed, "malformed hello");
        return;
    }
    if (protocol != net::chat::kProtocolVersion) {
        refuse(peer, net::chat::refusal::ProtocolMismatch, "chat protocol version differs");
        return;
    }
    // A ticket takes precedence over a guest name. One that fails verification is refused
    // outright, even where guests are allowed.
    if (!ticket.empty()) {
        auto t = net::verifyTicket(ticket, settings_.ticketSecret, unixSeconds());
        if (!t) {
            refuse(peer, net::chat::refusal::InvalidTicket, "session ticket refused");
            return;
        }
        // The user id stands in when the ticket carries no nickname.
        s.sender = t->nickname.empty() ? t->userId : t->nickname;
    } else if (settings_.allowGuests && acceptableName(guestName)) {
        s.sender = guestName;
    } else {
        refuse(peer, net::chat::refusal::InvalidTicket, "a session ticket is required");
        return;
    }
    s.welcomed = true;
    sink_.send(peer, net::chat::kChannel,
               WireWriter(static_cast<uint8_t>(Op::Welcome)).str(s.sender).take(), true);
}

// Joins a channel, creating it if needed, and answers with its recent lines. Repeating a
// subscription is allowed: the sets stay as they are and the history is sent again.
void ChatServer::subscribe(net::PeerId peer, Session& s, WireReader& r) {
    std::string name = r.str(settings_.maxNameBytes);
    uint32_t historyWanted = r.varint32();
    if (!r.ok() || !r.atEnd() || !acceptableName(name)) {
        ++stats_.droppedMalformed;
        notice(peer, notice::BadText, "bad channel name");
        return;
    }
    auto found = channels_.find(name);
    bool already = s.channels.count(name) != 0;
    // The limits apply to new subscriptions. The server-wide one matters only if the channel would
    // have to be created, so existing channels can still be joined when the map is full.
    if (!already && (s.channels.size() >= settings_.channelsPerClient ||
                     (found == channels_.end() && channels_.size() >= settings_.maxChannels))) {
        ++stats_.droppedNotAllowed;
        notice(peer, notice::TooManyChannels, "too many channels");
        return;
    }
    Channel& channel = found != channels_.end() ? found->second : channels_[name];
    channel.subscribers.insert(peer);
    s.channels.insert(name);
    // The client may ask for more lines than are kept. With 50 lines and 20 wanted, the loop sends
    // indexes 30 to 49, the newest, in the order they were published.
    size_t count = std::min<size_t>(historyWanted, channel.history.size());
    WireWriter w(static_cast<uint8_t>(Op::Subscribed));
    w.str(name).varint(count);
    for (size_t i = channel.history.size() - count; i < channel.history.size(); ++i)
        w.str(channel.history[i].sender).str(channel.history[i].text);
    sink_.send(peer, net::chat::kChannel, w.take(), true);
}

void ChatServer::unsubscribe(net::PeerId peer, Session& s, WireReader& r) {
    std::string name = r.str(settings_.maxNameBytes);
    if (!r.ok() || !r.atEnd()) {
        ++stats_.droppedMalformed;
        return;
    }
    // Leaving a channel that was never joined is ignored without an answer.
    if (!s.channels.erase(name)) return;
    leaveChannel(peer, name);
    sink_.send(peer, net::chat::kChannel,
               WireWriter(static_cast<uint8_t>(Op::Unsubscribed)).str(name).take(), true);
}

void ChatServer::publish(net::PeerId peer, Session& s, WireReader& r) {
    std::string name = r.str(settings_.maxNameBytes);
    // Read with the packet limit, not the line limit, so that a line that is merely too long gets
    // its own notice below.
    std::string text = r.str(settings_.maxPacketBytes);
    if (!r.ok() || !r.atEnd()) {
        ++stats_.droppedMalformed;
        return;
    }
    if (text.size() > settings_.maxLineBytes) {
        ++stats_.droppedOversized;
        notice(peer, notice::TooLong, "line too long");
        return;
    }
    if (text.empty() || !net::isValidUtf8(text)) {
        ++stats_.droppedMalformed;
        notice(peer, notice::BadText, "bad line");
        return;
    }
    auto found = channels_.find(name);
    // Only subscribers may publish, and publishing never creates a channel.
    if (!s.channels.count(name) || found == channels_.end()) {
        ++stats_.droppedNotAllowed;
        notice(peer, notice::NotSubscribed, "not subscribed to " + name);
        return;
    }
    Channel& channel = found->second;
    channel.history.push_back({s.sender, text});
    while (channel.history.size() > settings_.historyLines) channel.history.pop_front();
    std::string message =
        WireWriter(static_cast<uint8_t>(Op::Message)).str(name).str(s.sender).str(text).take();
    // The message is encoded once for all subscribers. The publisher is among them and gets its
    // own line back.
    for (net::PeerId to : channel.subscribers) sink_.send(to, net::chat::kChannel, message, true);
    ++stats_.linesPublished;
    stats_.linesDelivered += channel.subscribers.size();
}

// Takes care of the channel's side; the caller drops the name from the session or removes the
// session itself.
void ChatServer::leaveChannel(net::PeerId peer, const std::string& name) {
    auto it = channels_.find(name);
    if (it == channels_.end()) return;
    it->second.subscribers.erase(peer);
    // An empty channel goes with its history: a later room of the same name starts afresh.
    if (it->second.subscribers.empty()) channels_.erase(it);
}

void ChatServer::refuse(net::PeerId peer, int32_t code, std::string_view text) {
    // The reason has to be sent before the disconnect.
    sink_.send(peer, net::chat::kChannel,
               WireWriter(static_cast<uint8_t>(Op::Refused)).zigzag(code).str(text).take(), true);
    sink_.disconnect(peer);
}

void ChatServer::notice(net::PeerId peer, int32_t code, std::string_view text) {
    sink_.send(peer, net::chat::kChannel,
               WireWriter(static_cast<uint8_t>(Op::Notice)).zigzag(code).str(text).take(), true);
}

bool ChatServer::acceptableName(std::string_view name) const {
    return !name.empty() && name.size() <= settings_.maxNameBytes && net::isValidUtf8(name);
}

}  // namespace hh::chat
