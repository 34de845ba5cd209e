#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hh::realtime {

// Password hashes checked on worker threads: one check costs tens of milliseconds of PBKDF2,
// which the service loop must not spend. Results are collected on the loop's own thread.
// Without workers a check runs in submit() (for tests that step a server by hand).
class PasswordChecks {
  public:
    explicit PasswordChecks(unsigned workers);
    ~PasswordChecks();
    PasswordChecks(const PasswordChecks&) = delete;
    PasswordChecks& operator=(const PasswordChecks&) = delete;

    void submit(uint64_t id, std::string password, std::string storedHash);
    // Calls `done(id, matched)` for every finished check, on the caller's thread.
    void collect(const std::function<void(uint64_t id, bool matched)>& done);
    size_t pending() const;

  private:
    struct Job {
        uint64_t id;
        std::string password, hash;
    };
    void work();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<std::pair<uint64_t, bool>> results_;
    size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace hh::realtime
