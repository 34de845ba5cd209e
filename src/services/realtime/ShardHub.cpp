#include "ShardHub.h"

#include <sys/eventfd.h>
#include <unistd.h>

namespace hh::realtime {

ShardHub::ShardHub(const ServerSettings& settings, size_t shards) : directory_(settings, shards) {
    for (size_t i = 0; i < shards; ++i) {
        auto box = std::make_unique<Box>();
        box->wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        boxes_.push_back(std::move(box));
    }
}

ShardHub::~ShardHub() {
    for (auto& box : boxes_)
        if (box->wake >= 0) close(box->wake);
}

void ShardHub::post(size_t shard, std::vector<ShardItem>& items) {
    if (items.empty()) return;
    Box& box = *boxes_[shard];
    bool wasEmpty;
    {
        std::lock_guard lock(box.mutex);
        wasEmpty = box.items.empty();
        if (wasEmpty)
            box.items.swap(items);
        else
            for (auto& item : items) box.items.push_back(std::move(item));
    }
    items.clear();
    // One wake-up per batch that finds the box empty; the shard takes all there is at once.
    if (wasEmpty && box.wake >= 0) {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t n = write(box.wake, &one, sizeof one);
    }
}

void ShardHub::take(size_t shard, std::vector<ShardItem>& out) {
    Box& box = *boxes_[shard];
    out.clear();
    std::lock_guard lock(box.mutex);
    if (box.items.empty()) return;
    // Cleared under the lock: a post after it finds the box empty and wakes the shard again.
    if (box.wake >= 0) {
        uint64_t count;
        [[maybe_unused]] ssize_t n = read(box.wake, &count, sizeof count);
    }
    out.swap(box.items);
}

}  // namespace hh::realtime
