#include "AttributeMap.h"

namespace hh::editor {

const GridAttribute* AttributeMap::find(std::string_view key) const {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &it->second->record;
}

GridAttribute* AttributeMap::find(std::string_view key) {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &it->second->record;
}

void AttributeMap::set(const std::string& key, GridAttribute record) {
    if (GridAttribute* existing = find(key)) {
        *existing = std::move(record);
        return;
    }
    entries_.push_back({key, std::move(record)});
    index_.emplace(key, std::prev(entries_.end()));
}

bool AttributeMap::erase(std::string_view key) {
    auto it = index_.find(std::string(key));
    if (it == index_.end()) return false;
    entries_.erase(it->second);
    index_.erase(it);
    return true;
}

void AttributeMap::clear() {
    entries_.clear();
    index_.clear();
}

}  // namespace hh::editor
