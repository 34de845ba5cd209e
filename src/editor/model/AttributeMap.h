#pragma once

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "EditorGrid.h"

namespace hh::editor {

// One cell's attribute record: its kind id and its fifteen slots.
struct GridAttribute {
    std::string kingID;
    SlotValues datas = filledSlots(-1);
};

// A layer's records by cell key. Iteration follows the order in which keys were added, which is
// the order a layer is saved in; replacing a record keeps its place.
class AttributeMap {
  public:
    struct Entry {
        std::string key;
        GridAttribute record;
    };

    bool contains(std::string_view key) const { return find(key) != nullptr; }
    const GridAttribute* find(std::string_view key) const;
    GridAttribute* find(std::string_view key);
    // Adds at the end, or replaces in place when the key is present.
    void set(const std::string& key, GridAttribute record);
    bool erase(std::string_view key);
    void clear();
    size_t size() const { return entries_.size(); }

    auto begin() const { return entries_.cbegin(); }
    auto end() const { return entries_.cend(); }

  private:
    std::list<Entry> entries_;
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace hh::editor
