#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hh::net {

// The lines of a blacklist text (blacklist.txt of the update server, read by the game and
// enforced by the services): split at every line feed, nothing trimmed, empty lines kept.
// A carriage return before a line feed stays part of its line, so such a line matches no id.
inline std::vector<std::string> splitBlacklist(std::string_view text) {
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

}  // namespace hh::net
