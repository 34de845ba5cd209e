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
    bool empty() const { return used_ == 0 && current_.empty(); }
    // The packets built so far; the builder is empty afterwards.
    std::vector<std::string> take();
    // Hands each packet built so far to fn(const std::string&) and empties the builder; its
    // buffers are kept for the next packets, so a server pass allocates nothing here.
    template <class Fn>
    void drain(Fn&& fn) {
        for (size_t i = 0; i < used_; ++i) {
            fn(static_cast<const std::string&>(packets_[i]));
            packets_[i].clear();
        }
        used_ = 0;
        if (!current_.empty()) fn(static_cast<const std::string&>(current_));
        current_.clear();
    }

  private:
    void closeCurrent();

    size_t limit_;
    std::string current_;
    std::vector<std::string> packets_;  // the first used_ are built packets
    size_t used_ = 0;
};

// Calls `fn` for every message of a packet; false when the framing is broken (the messages
// before the break have been delivered).
bool forEachMessage(std::string_view packet, size_t maxMessage,
                    const std::function<void(std::string_view)>& fn);

}  // namespace hh::net
