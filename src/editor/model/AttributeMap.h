#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "EditorGrid.h"
#include "PageArrays.h"

namespace hh::editor {

// One cell's attribute record: its kind id and its fifteen slots.
struct GridAttribute {
    std::string kingID;
    SlotValues datas = filledSlots(-1);
};

// A layer's records by cell. Iteration follows the order in which cells were added, which is the
// order a layer is saved in; replacing a record keeps its place. The records sit in one array in
// that order with a per-cell index into it; a removed record leaves a gap that later additions
// squeeze out, so removal and lookup cost the same for a full grid as for an empty one.
class AttributeMap {
  public:
    struct Entry {
        Cell cell;
        GridAttribute record;
        std::string key() const { return cellKey(cell.x, cell.y); }
    };

  private:
    struct Slot {
        Entry entry;
        bool live = true;
    };
    using Slots = std::vector<Slot, PageArrayAllocator<Slot>>;

  public:
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = const Entry*;
        using reference = const Entry&;

        Iterator(const Slots* slots, size_t at) : slots_(slots), at_(at) { skip(); }
        const Entry& operator*() const { return (*slots_)[at_].entry; }
        const Entry* operator->() const { return &(*slots_)[at_].entry; }
        Iterator& operator++() {
            ++at_;
            skip();
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

      private:
        void skip() {
            while (at_ < slots_->size() && !(*slots_)[at_].live) ++at_;
        }
        const Slots* slots_;
        size_t at_;
    };

    bool contains(int x, int y) const { return find(x, y) != nullptr; }
    const GridAttribute* find(int x, int y) const;
    GridAttribute* find(int x, int y);
    // Adds at the end, or replaces in place when the cell has a record. Cells outside the grid
    // are ignored.
    void set(int x, int y, GridAttribute record);
    bool erase(int x, int y);

    // The same by six-digit cell key ("xxxyyy"); keys that name no cell find nothing.
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    const GridAttribute* find(std::string_view key) const;
    GridAttribute* find(std::string_view key);
    void set(std::string_view key, GridAttribute record);
    bool erase(std::string_view key);

    void clear();
    size_t size() const { return live_; }
    // Room for `count` more records without reallocating.
    void reserve(size_t count) { slots_.reserve(slots_.size() + count); }

    Iterator begin() const { return Iterator(&slots_, 0); }
    Iterator end() const { return Iterator(&slots_, slots_.size()); }

  private:
    static constexpr int32_t kNone = -1;
    static size_t cellIndex(int x, int y) { return static_cast<size_t>(x) * kGridSize + y; }
    void compact();

    Slots slots_;
    std::vector<int32_t> slotOfCell_;  // kGridSize * kGridSize once anything was added
    size_t live_ = 0;
};

}  // namespace hh::editor
