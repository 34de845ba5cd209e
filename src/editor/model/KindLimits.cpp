#include "KindLimits.h"

namespace hh::editor {

KindLimits::KindLimits()
    : maxima_{{"008", 1}, {"009", 1}, {"010", 5}}, counts_{{"008", 0}, {"009", 0}, {"010", 0}} {}

bool KindLimits::isCountMax(std::string_view kind) {
    auto count = counts_.find(kind);
    if (count == counts_.end()) return false;
    if (count->second >= maximum(kind)) return true;
    ++count->second;
    return false;
}

bool KindLimits::atLimit(std::string_view kind) const {
    return isCounted(kind) && count(kind) >= maximum(kind);
}

void KindLimits::release(std::string_view kind) {
    auto count = counts_.find(kind);
    if (count != counts_.end() && count->second > 0) --count->second;
}

int KindLimits::count(std::string_view kind) const {
    auto it = counts_.find(kind);
    return it == counts_.end() ? 0 : it->second;
}

int KindLimits::maximum(std::string_view kind) const {
    auto it = maxima_.find(kind);
    return it == maxima_.end() ? 0 : it->second;
}

}  // namespace hh::editor
