// The realtime client's state streams: writing the owned views' records at the send rate
// (changes unreliably, a settled state once reliably) and reading the records others relay.
#include "RealtimeClient.h"
#include "platform/net/protocol/StreamFraming.h"

namespace hh::net {

namespace {
constexpr size_t kStreamPacketLimit = 1150;
}  // namespace

void RealtimeClient::sendTick() {
    uint64_t now = clock_.nowMs();
    uint64_t interval =
        settings_.sendRate > 0 ? 1000 / static_cast<uint64_t>(settings_.sendRate) : 0;
    if (!inRoom() || holding_ || interval == 0 ||
        (lastSendTickMs_ != 0 && now - lastSendTickMs_ < interval)) {
        flush();
        return;
    }
    // Keep the cadence even when frames do not fall on the interval.
    lastSendTickMs_ = lastSendTickMs_ == 0 || now - lastSendTickMs_ > 2 * interval
                          ? now
                          : lastSendTickMs_ + interval;
    struct Batch {
        std::string message;
        StreamRecordAppender framing;
        bool reliable;
    };
    Batch batches[2] = {{{}, {}, true}, {{}, {}, false}};
    auto sendBatch = [&](Batch& b) {
        if (b.message.empty()) return;
        PacketBuilder packet(SIZE_MAX);
        packet.append(b.message);
        for (auto& p : packet.take()) transport_->send(kChannelStream, p, b.reliable);
        b.message.clear();
    };
    auto append = [&](Batch& b, uint32_t viewId, const std::string& rec) {
        if (!b.message.empty() &&
            b.message.size() + b.framing.sizeOf(viewId, rec.size()) > kStreamPacketLimit)
            sendBatch(b);
        if (b.message.empty()) {
            b.message.push_back(static_cast<char>(msg::StreamBatch::kOp));
            b.framing.restart();
        }
        streamBytesSent_ += b.framing.append(b.message, viewId, rec);
        ++streamRecordsSent_;
    };
    streamWriter_.clear();
    std::string record;
    for (auto& [id, v] : views_) {
        if (!v.object || ownerOf(id) != actor_) continue;
        SendMode mode = v.object->sendMode();
        if (mode == SendMode::Off) continue;
        streamWriter_.clear();
        v.object->writeStream(streamWriter_);
        if (streamWriter_.slots().empty()) continue;
        record.clear();
        if (mode == SendMode::UnreliableOnChange && streamWriter_.slots() == v.lastSent) {
            if (v.quiet) continue;
            // The state has settled: one reliable full copy, then silence.
            v.encoder.encode(streamWriter_.slots(), record, true);
            append(batches[0], id, record);
            v.quiet = true;
            continue;
        }
        v.quiet = false;
        v.encoder.encode(streamWriter_.slots(), record);
        append(batches[1], id, record);
        // The writer's old contents are cleared on the next use; swapping spares a copy.
        v.lastSent.swap(streamWriter_.slots());
    }
    // Calls and properties first, then the streams; one flush sends them together.
    reliableOut_.drain(
        [&](const std::string& packet) { transport_->send(kChannelReliable, packet, true); });
    for (auto& b : batches) sendBatch(b);
    transport_->flushSends();
}

void RealtimeClient::on(msg::StreamRelay& m) {
    // The framing is checked whole before any record is read.
    if (!forEachStreamRecord(m.records, [](uint32_t, std::string_view) {})) {
        ++malformedDropped_;
        log("realtime: broken stream records from the server dropped");
        return;
    }
    forEachStreamRecord(m.records, [&](uint32_t viewId, std::string_view record) {
        auto it = views_.find(viewId);
        if (it == views_.end() || !it->second.object || isMine(viewId)) return;
        if (!it->second.decoder.decode(record)) return;
        StreamReader reader(it->second.decoder.slots());
        it->second.object->readStream(reader);
    });
}

}  // namespace hh::net
