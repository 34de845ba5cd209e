/*
 * Packs length-prefixed messages into packets under a byte limit and splits such packets apart
 * again.
 */
#include "Batching.h"

#include "Wire.h"

namespace hh::net {

void PacketBuilder::closeCurrent() {
    if (used_ == packets_.size()) packets_.emplace_back();
    // The swap hands current_ an emptied buffer to reuse.
    packets_[used_].swap(current_);
    current_.clear();
    ++used_;
}

void PacketBuilder::append(std::string_view message) {
    // head counts the prefix bytes: 300 >> 7 is 2, so 300 needs two.
    size_t length = message.size(), head = 1;
    while (length >= 0x80) length >>= 7, ++head;
    // A message over the limit is not split; it gets a packet of its own.
    if (!current_.empty() && current_.size() + head + message.size() > limit_) closeCurrent();
    WireWriter w;
    w.varint(message.size());
    current_.append(w.bytes());
    current_.append(message);
}

std::vector<std::string> PacketBuilder::take() {
    std::vector<std::string> out;
    drain([&](const std::string& p) { out.push_back(p); });
    return out;
}

bool forEachMessage(std::string_view packet, size_t maxMessage,
                    const std::function<void(std::string_view)>& fn) {
    WireReader r(packet);
    while (!r.atEnd()) {
        uint64_t n = r.varint();
        if (!r.ok() || n == 0 || n > maxMessage) return false;
        std::string_view m = r.bytes(static_cast<size_t>(n));
        if (!r.ok()) return false;
        fn(m);
    }
    return true;
}

}  // namespace hh::net
