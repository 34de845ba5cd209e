#include "Outbox.h"

#include "platform/net/protocol/Protocol.h"
#include "platform/net/protocol/Wire.h"

namespace hh::realtime {

Outbox::PeerOut& Outbox::peer(net::PeerId id) {
    auto [it, inserted] = peers_.try_emplace(id);
    if (inserted || (it->second.reliable.empty() && it->second.stream.message.empty() &&
                     it->second.streamReliable.message.empty()))
        touched_.push_back(id);
    return it->second;
}

void Outbox::send(net::PeerId id, std::string_view message) {
    peer(id).reliable.append(message);
    ++stats_.messages;
}

void Outbox::StreamOut::add(uint32_t viewId, std::string_view record) {
    net::WireWriter w;
    w.varint(viewId).varint(record.size());
    if (!message.empty() && message.size() + w.size() + record.size() > kStreamPacketLimit) close();
    if (message.empty()) message.push_back(static_cast<char>(net::Op::StreamRelay));
    message.append(w.bytes());
    message.append(record);
}

void Outbox::StreamOut::close() {
    if (message.empty()) return;
    net::PacketBuilder b(SIZE_MAX);
    b.append(message);
    for (auto& p : b.take()) packets.push_back(std::move(p));
    message.clear();
}

void Outbox::streamRecord(net::PeerId id, uint32_t viewId, std::string_view record, bool reliable) {
    PeerOut& p = peer(id);
    (reliable ? p.streamReliable : p.stream).add(viewId, record);
    ++stats_.streamRecords;
}

void Outbox::flush(net::PacketSink& sink) {
    for (net::PeerId id : touched_) {
        auto it = peers_.find(id);
        if (it == peers_.end()) continue;
        PeerOut& p = it->second;
        auto emit = [&](uint8_t channel, std::string& packet, bool reliable) {
            ++stats_.packets;
            stats_.bytes += packet.size();
            sink.send(id, channel, packet, reliable);
        };
        for (auto& packet : p.reliable.take()) emit(net::kChannelReliable, packet, true);
        p.streamReliable.close();
        for (auto& packet : p.streamReliable.packets) emit(net::kChannelStream, packet, true);
        p.streamReliable.packets.clear();
        p.stream.close();
        for (auto& packet : p.stream.packets) emit(net::kChannelStream, packet, false);
        p.stream.packets.clear();
    }
    touched_.clear();
}

}  // namespace hh::realtime
