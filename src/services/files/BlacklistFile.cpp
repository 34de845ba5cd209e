#include "BlacklistFile.h"

#include <fstream>
#include <sstream>

namespace hh::files {

std::vector<std::string> splitBlacklist(std::string_view text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    return lines;
}

bool BlacklistFile::contains(const std::string& objectId) {
    if (path_.empty() || objectId.empty()) return false;
    std::lock_guard lock(mutex_);
    std::error_code ec;
    auto stamp = std::filesystem::last_write_time(path_, ec);
    auto size = ec ? 0 : std::filesystem::file_size(path_, ec);
    if (ec) {
        ids_.clear();
        loaded_ = false;
        return false;
    }
    if (!loaded_ || stamp != stamp_ || size != size_) {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        auto lines = splitBlacklist(text.str());
        ids_ = {lines.begin(), lines.end()};
        stamp_ = stamp;
        size_ = size;
        loaded_ = true;
    }
    return ids_.count(objectId) != 0;
}

}  // namespace hh::files
