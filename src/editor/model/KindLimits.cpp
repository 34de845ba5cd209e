#include "KindLimits.h"

namespace hh::editor {

int KindLimits::find(std::string_view kind) {
    for (size_t i = 0; i < kLimits.size(); ++i)
        if (kLimits[i].kind == kind) return static_cast<int>(i);
    return -1;
}

bool KindLimits::isCountMax(std::string_view kind) {
    int i = find(kind);
    if (i < 0) return false;
    if (counts_[i] >= kLimits[i].maximum) return true;
    ++counts_[i];
    return false;
}

bool KindLimits::atLimit(std::string_view kind) const {
    int i = find(kind);
    return i >= 0 && counts_[i] >= kLimits[i].maximum;
}

void KindLimits::release(std::string_view kind) {
    int i = find(kind);
    if (i >= 0 && counts_[i] > 0) --counts_[i];
}

int KindLimits::count(std::string_view kind) const {
    int i = find(kind);
    return i < 0 ? 0 : counts_[i];
}

int KindLimits::maximum(std::string_view kind) const {
    int i = find(kind);
    return i < 0 ? 0 : kLimits[i].maximum;
}

}  // namespace hh::editor
