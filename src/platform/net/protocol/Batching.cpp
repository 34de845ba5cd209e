#include "Batching.h"

#include "Wire.h"

namespace hh::net {

void PacketBuilder::append(std::string_view message) {
    WireWriter head;
    head.varint(message.size());
    size_t need = head.size() + message.size();
    if (!current_.empty() && current_.size() + need > limit_) {
        packets_.push_back(std::move(current_));
        current_.clear();
    }
    current_.append(head.bytes());
    current_.append(message);
}

std::vector<std::string> PacketBuilder::take() {
    if (!current_.empty()) packets_.push_back(std::move(current_));
    current_.clear();
    std::vector<std::string> out;
    out.swap(packets_);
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
