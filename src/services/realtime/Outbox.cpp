/*
 * Queues messages and stream records per recipient until flush() hands them to the sink as
 * packets. A recipient enters touched_ when something is queued for it while it has nothing
 * waiting, so flush() visits only those recipients. For each one the reliable messages leave
 * first, then the stream packets in the order they were filled.
 */
#include "Outbox.h"

#include "platform/net/protocol/Messages.h"
#include "platform/net/protocol/Wire.h"

namespace hh::realtime {

Outbox::PeerOut& Outbox::peer(net::PeerId id) {
    auto [it, inserted] = peers_.try_emplace(id);
    if (inserted || (it->second.reliable.empty() && it->second.stream.empty()))
        touched_.push_back(id);
    return it->second;
}

void Outbox::send(net::PeerId id, std::string_view message) {
    peer(id).reliable.append(message);
    ++stats_.messages;
}

void Outbox::StreamOut::add(uint32_t viewId, std::string_view record, bool reliable) {
    // A packet has one reliability, so a change closes it, as does a record that would take it
    // past the limit. The limit is tested only when something is already there: an oversized
    // record still goes out, in a packet of its own.
    if (!message.empty() &&
        (reliable != messageReliable ||
         message.size() + framing.sizeOf(viewId, record.size()) > kStreamPacketLimit))
        close();
    if (message.empty()) {
        message.push_back(static_cast<char>(net::msg::StreamRelay::kOp));
        messageReliable = reliable;
        framing.restart();
    }
    framing.append(message, viewId, record);
}

void Outbox::StreamOut::close() {
    if (message.empty()) return;
    // Packets past `used` are left from earlier passes; their strings are refilled before new ones
    // are added.
    if (used == packets.size()) packets.emplace_back();
    // One message per packet, framed as every packet is.
    auto& [packet, reliable] = packets[used++];
    net::WireWriter head;
    head.varint(message.size());
    packet.clear();
    packet.append(head.bytes()).append(message);
    reliable = messageReliable;
    message.clear();
}

void Outbox::streamRecords(net::PeerId id, const std::vector<StreamRecordRef>& records,
                           bool reliable) {
    StreamOut& out = peer(id).stream;
    for (const auto& r : records) out.add(r.viewId, r.record, reliable);
    stats_.streamRecords += records.size();
}

void Outbox::flush(net::PacketSink& sink) {
    for (net::PeerId id : touched_) {
        auto it = peers_.find(id);
        // forget() may have dropped the peer after it was listed.
        if (it == peers_.end()) continue;
        PeerOut& p = it->second;
        auto emit = [&](uint8_t channel, const std::string& packet, bool reliable) {
            ++stats_.packets;
            stats_.bytes += packet.size();
            sink.send(id, channel, packet, reliable);
        };
        p.reliable.drain(
            [&](const std::string& packet) { emit(net::kChannelReliable, packet, true); });
        p.stream.close();
        for (size_t i = 0; i < p.stream.used; ++i)
            emit(net::kChannelStream, p.stream.packets[i].first, p.stream.packets[i].second);
        p.stream.used = 0;
    }
    touched_.clear();
}

}  // namespace hh::realtime
