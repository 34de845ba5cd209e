#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hh::net {

// A packet on the wire is a run of messages, each prefixed by its varint length, so that what
// one recipient gets in one pass travels in as few datagrams as possible.
class PacketBuilder {
  public:
    explicit PacketBuilder(size_t packetLimit) : limit_(packetLimit) {}

    void append(std::string_view message);
    bool empty() const { return packets_.empty() && current_.empty(); }
    // The packets built so far; the builder is empty afterwards.
    std::vector<std::string> take();

  private:
    size_t limit_;
    std::string current_;
    std::vector<std::string> packets_;
};

// Calls `fn` for every message of a packet; false when the framing is broken (the messages
// before the break have been delivered).
bool forEachMessage(std::string_view packet, size_t maxMessage,
                    const std::function<void(std::string_view)>& fn);

}  // namespace hh::net
