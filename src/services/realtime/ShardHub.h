#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "RoomDirectory.h"
#include "platform/net/protocol/Transport.h"

namespace hh::realtime {

// A message between two shards of one server. A shard owns the connections its socket
// accepted (their host shard) and the rooms created on it; a member whose room lives on
// another shard has a stand-in session there, and these carry what passes between them.
struct ShardItem {
    enum class Kind : uint8_t {
        Send,        // to the host shard: send `data` to `peer`
        Disconnect,  // to the host shard: close `peer`
        RoomOp,      // to the room's shard: a member's message for its room
        Adopt,       // to the room's shard: a join; `session` holds the member, `data` the op
        Gone,        // to the room's shard: the member's connection closed
        JoinEnded,   // to the host shard: the join succeeded (`ok`) or failed
        Left,        // to the host shard: the member is no longer in its room
    };
    struct Member {
        std::string address, appVersion, nickname, userId;
        net::PropertyMap properties;
    };
    Kind kind = Kind::Send;
    net::PeerId peer = 0;
    uint8_t channel = 0;
    bool reliable = false;
    bool ok = false;
    uint32_t serial = 0;  // which join of the member: a late answer to an earlier one is ignored
    size_t from = 0;      // the shard that sent it
    std::string data;
    std::shared_ptr<Member> member;
};

// The shards of one server: their mailboxes, with a descriptor that wakes each shard's wait,
// and the directory they share.
class ShardHub {
  public:
    ShardHub(const ServerSettings& settings, size_t shards);
    ~ShardHub();
    ShardHub(const ShardHub&) = delete;
    ShardHub& operator=(const ShardHub&) = delete;

    size_t size() const { return boxes_.size(); }
    // Connection ids are dealt out in turn, so the id tells its host shard.
    size_t hostShardOf(net::PeerId peer) const { return (peer - 1) % boxes_.size(); }
    RoomDirectory& directory() { return directory_; }
    // The clock's reading every shard counts server time from.
    uint64_t startMs = 0;

    void post(size_t shard, std::vector<ShardItem>& items);
    void take(size_t shard, std::vector<ShardItem>& out);
    // Readable while the shard's mailbox holds something.
    int wakeHandle(size_t shard) const { return boxes_[shard]->wake; }

  private:
    struct Box {
        std::mutex mutex;
        std::vector<ShardItem> items;
        int wake = -1;
    };
    std::vector<std::unique_ptr<Box>> boxes_;
    RoomDirectory directory_;
};

}  // namespace hh::realtime
