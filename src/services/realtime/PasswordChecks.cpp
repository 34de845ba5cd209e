/*
 * Moves password checks from submit() through a queue to the workers and back through a list of
 * results that collect() empties. One mutex guards the queue, the results, the running count and
 * the stop flag. With several workers results may come in another order than the checks were
 * submitted, so callers match them by id.
 */
#include "PasswordChecks.h"

#include "PasswordHash.h"

namespace hh::realtime {

PasswordChecks::PasswordChecks(unsigned workers) {
    for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
}

PasswordChecks::~PasswordChecks() {
    {
        std::lock_guard lock(mutex_);
        // Workers stop at the next look at the flag: a check under way is finished, those still
        // queued are dropped.
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void PasswordChecks::submit(uint64_t id, std::string password, std::string storedHash) {
    if (threads_.empty()) {
        bool matched = !storedHash.empty() && verifyPassword(password, storedHash);
        std::lock_guard lock(mutex_);
        results_.emplace_back(id, matched);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({id, std::move(password), std::move(storedHash)});
    }
    wake_.notify_one();
}

void PasswordChecks::collect(const std::function<void(uint64_t, bool)>& done) {
    std::vector<std::pair<uint64_t, bool>> ready;
    {
        std::lock_guard lock(mutex_);
        // Swapping the list out lets `done` run without the lock, so it may call submit() or
        // pending().
        ready.swap(results_);
    }
    for (auto [id, matched] : ready) done(id, matched);
}

size_t PasswordChecks::pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size() + running_ + results_.size();
}

void PasswordChecks::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Counted under the same lock as the removal from the queue, so pending() never misses a
        // job in between.
        ++running_;
        lock.unlock();
        bool matched = !job.hash.empty() && verifyPassword(job.password, job.hash);
        lock.lock();
        --running_;
        results_.emplace_back(job.id, matched);
    }
}

}  // namespace hh::realtime
