#include "PacketBlocks.h"

namespace hh::realtime {

PacketBlocks::Block* PacketBlocks::take() {
    if (free_.empty()) {
        auto block = std::make_unique<Block>();
        block->owner = this;
        return block.release();
    }
    Block* block = free_.back().release();
    free_.pop_back();
    return block;
}

void PacketBlocks::give(Block* block) {
    std::unique_ptr<Block> owned(block);
    // A burst's blocks beyond what the next ones will need go back to the system.
    if (free_.size() < kKeptFree) free_.push_back(std::move(owned));
}

}  // namespace hh::realtime
