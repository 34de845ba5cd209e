/*
 * Answers whether an id is on the ban list, looking at the file's time and size on each query and
 * parsing it again only when either differs.
 */
#include "BlacklistFile.h"

#include <fstream>
#include <sstream>

#include "platform/net/protocol/BlacklistText.h"

namespace hh::files {

bool BlacklistFile::contains(const std::string& objectId) {
    if (path_.empty() || objectId.empty()) return false;
    std::lock_guard lock(mutex_);
    refresh();
    return ids_.count(objectId) != 0;
}

size_t BlacklistFile::size() {
    if (path_.empty()) return 0;
    std::lock_guard lock(mutex_);
    refresh();
    return ids_.size();
}

void BlacklistFile::refresh() {
    std::error_code ec;
    auto stamp = std::filesystem::last_write_time(path_, ec);
    auto size = ec ? 0 : std::filesystem::file_size(path_, ec);
    // A file that cannot be examined empties the set; clearing loaded_ forces a new read once it
    // is back, even with the same time and size.
    if (ec) {
        ids_.clear();
        loaded_ = false;
        return;
    }
    if (!loaded_ || stamp != stamp_ || size != size_) {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        auto lines = net::splitBlacklist(text.str());
        ids_ = {lines.begin(), lines.end()};
        stamp_ = stamp;
        size_ = size;
        loaded_ = true;
    }
}

}  // namespace hh::files
