/*
 * Frames stream records back to back as view id delta, length and bytes. sizeOf and append both
 * measure from previous_, so a computed size holds only until the next append or restart.
 */
#include "StreamFraming.h"

namespace hh::net {

namespace {

size_t varintSize(uint64_t v) {
    size_t n = 1;
    while (v >= 0x80) v >>= 7, ++n;
    return n;
}

void appendVarint(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

uint64_t zigzag(int64_t v) {
    // Folds the sign into the lowest bit, so small deltas of either sign stay short: 1 becomes 2,
    // -1 becomes 1, and -64 becomes 127, still one byte.
    return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}

}  // namespace

size_t StreamRecordAppender::sizeOf(uint32_t viewId, size_t recordSize) const {
    int64_t delta = static_cast<int64_t>(viewId) - static_cast<int64_t>(previous_);
    return varintSize(zigzag(delta)) + varintSize(recordSize) + recordSize;
}

size_t StreamRecordAppender::append(std::string& message, uint32_t viewId,
                                    std::string_view record) {
    size_t before = message.size();
    appendVarint(message, zigzag(static_cast<int64_t>(viewId) - static_cast<int64_t>(previous_)));
    appendVarint(message, record.size());
    message.append(record);
    previous_ = viewId;
    return message.size() - before;
}

}  // namespace hh::net
