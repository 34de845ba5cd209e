#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace hh {

// Listeners bound to a widget event. A listener may add or remove listeners while it runs.
template <class... Args>
class Signal {
  public:
    using Listener = std::function<void(Args...)>;

    uint64_t addListener(Listener l) {
        listeners_.emplace_back(next_, std::move(l));
        return next_++;
    }
    void removeListener(uint64_t id) {
        std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
    }
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& [id, l] : copy) l(args...);
    }

  private:
    std::vector<std::pair<uint64_t, Listener>> listeners_;
    uint64_t next_ = 1;
};

}  // namespace hh
