#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Wire.h"

namespace hh::net {

// The records of a StreamBatch or StreamRelay message: zigzag varint of the view id minus the
// previous record's (0 before the first), varint length, the record. A character's two
// objects and a room's players have neighbouring ids, so most ids cost one byte.
class StreamRecordAppender {
  public:
    // Bytes `append` would add.
    size_t sizeOf(uint32_t viewId, size_t recordSize) const;
    // Appends one record to `message`; returns the bytes added.
    size_t append(std::string& message, uint32_t viewId, std::string_view record);
    void restart() { previous_ = 0; }

  private:
    uint32_t previous_ = 0;
};

// Calls fn(viewId, record) for every record; false when the framing is broken (the records
// before the break have been delivered).
template <class Fn>
bool forEachStreamRecord(std::string_view records, Fn&& fn) {
    WireReader r(records);
    int64_t view = 0;
    while (!r.atEnd()) {
        // Checked before it is added: a delta near the 64-bit range would overflow the sum.
        int64_t delta = r.zigzag();
        if (delta < -int64_t{UINT32_MAX} || delta > int64_t{UINT32_MAX}) return false;
        view += delta;
        uint64_t n = r.varint();
        if (!r.ok() || n > records.size() || view < 0 || view > UINT32_MAX) return false;
        std::string_view record = r.bytes(static_cast<size_t>(n));
        if (!r.ok()) return false;
        fn(static_cast<uint32_t>(view), record);
    }
    return true;
}

}  // namespace hh::net
