#pragma once

#include <map>
#include <string>
#include <string_view>

namespace hh::editor {

// Limits of the counted kinds in one level: one start point, one end point, five respawn points.
class KindLimits {
  public:
    KindLimits();

    bool isCounted(std::string_view kind) const { return maxima_.count(kind) != 0; }
    // True when the kind is at its limit; otherwise a counted kind reserves one place.
    bool isCountMax(std::string_view kind);
    // The same answer without reserving.
    bool atLimit(std::string_view kind) const;
    void release(std::string_view kind);
    int count(std::string_view kind) const;
    int maximum(std::string_view kind) const;

  private:
    std::map<std::string, int, std::less<>> maxima_;
    std::map<std::string, int, std::less<>> counts_;
};

}  // namespace hh::editor
