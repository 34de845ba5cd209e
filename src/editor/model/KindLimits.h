#pragma once

#include <array>
#include <string_view>

namespace hh::editor {

// Limits of the counted kinds in one level: one start point, one end point, five respawn points.
class KindLimits {
  public:
    bool isCounted(std::string_view kind) const { return find(kind) >= 0; }
    // True when the kind is at its limit; otherwise a counted kind reserves one place.
    bool isCountMax(std::string_view kind);
    // The same answer without reserving.
    bool atLimit(std::string_view kind) const;
    void release(std::string_view kind);
    int count(std::string_view kind) const;
    int maximum(std::string_view kind) const;

  private:
    struct Limit {
        std::string_view kind;
        int maximum;
    };
    static constexpr std::array<Limit, 3> kLimits{{{"008", 1}, {"009", 1}, {"010", 5}}};
    // Index into kLimits, or -1 for a kind that is not counted.
    static int find(std::string_view kind);

    std::array<int, kLimits.size()> counts_{};
};

}  // namespace hh::editor
