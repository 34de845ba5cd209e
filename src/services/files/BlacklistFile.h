#pragma once

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace hh::files {

// The global blacklist as the services enforce it: `blacklist.txt` read again whenever it
// changed on disk, so an operator's edit takes effect at the next sign-in or connection.
class BlacklistFile {
  public:
    explicit BlacklistFile(std::filesystem::path path) : path_(std::move(path)) {}
    // Thread-safe; an unreadable or missing file bans nobody.
    bool contains(const std::string& objectId);
    size_t size();  // ids named

  private:
    void refresh();  // with the lock held

    std::filesystem::path path_;
    std::mutex mutex_;
    std::filesystem::file_time_type stamp_{};
    uintmax_t size_ = 0;
    bool loaded_ = false;
    std::set<std::string, std::less<>> ids_;
};

}  // namespace hh::files
