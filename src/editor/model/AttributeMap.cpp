/*
 * Keeps attribute records in the order their cells were added and finds them through a per-cell
 * index. The record array and the index must change together: set appends to both, erase marks a
 * gap, and compact closes gaps and renumbers. A pointer from find must not be held across a set
 * that adds a cell, since the array may move.
 */
#include "AttributeMap.h"

#include <utility>

namespace hh::editor {

const GridAttribute* AttributeMap::find(int x, int y) const {
    if (!isInGrid(x, y) || slotOfCell_.empty()) return nullptr;
    int32_t at = slotOfCell_[cellIndex(x, y)];
    return at == kNone ? nullptr : &slots_[at].entry.record;
}

GridAttribute* AttributeMap::find(int x, int y) {
    return const_cast<GridAttribute*>(std::as_const(*this).find(x, y));
}

void AttributeMap::set(int x, int y, GridAttribute record) {
    if (!isInGrid(x, y)) return;
    if (GridAttribute* existing = find(x, y)) {
        *existing = std::move(record);
        return;
    }
    if (slotOfCell_.empty()) slotOfCell_.assign(static_cast<size_t>(kGridSize) * kGridSize, kNone);
    // Gaps are squeezed out once they outnumber the records, before the array would grow.
    if (slots_.size() == slots_.capacity() && slots_.size() - live_ > live_) compact();
    // Read after compact, which changes the size and with it the position the new record gets.
    slotOfCell_[cellIndex(x, y)] = static_cast<int32_t>(slots_.size());
    slots_.push_back({Entry{Cell{x, y}, std::move(record)}, true});
    ++live_;
}

bool AttributeMap::erase(int x, int y) {
    if (!isInGrid(x, y) || slotOfCell_.empty()) return false;
    int32_t& at = slotOfCell_[cellIndex(x, y)];
    if (at == kNone) return false;
    slots_[at].live = false;
    // The slot stays behind as a gap, so its record is reset now and does not wait for compact.
    slots_[at].entry.record = {};
    at = kNone;
    --live_;
    // Only gaps are left, and the index already has kNone for every cell, so the array can simply
    // be emptied.
    if (live_ == 0) slots_.clear();
    return true;
}

void AttributeMap::compact() {
    size_t kept = 0;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].live) continue;
        // Slots move only toward the front, which keeps their order: live slots 0, 2 and 5 end up
        // at 0, 1 and 2. The test avoids moving a slot onto itself, which could lose its string.
        if (kept != i) slots_[kept] = std::move(slots_[i]);
        const Cell cell = slots_[kept].entry.cell;
        slotOfCell_[cellIndex(cell.x, cell.y)] = static_cast<int32_t>(kept);
        ++kept;
    }
    slots_.resize(kept);
}

const GridAttribute* AttributeMap::find(std::string_view key) const {
    auto cell = parseCellKey(key);
    return cell ? find(cell->x, cell->y) : nullptr;
}

GridAttribute* AttributeMap::find(std::string_view key) {
    auto cell = parseCellKey(key);
    return cell ? find(cell->x, cell->y) : nullptr;
}

void AttributeMap::set(std::string_view key, GridAttribute record) {
    if (auto cell = parseCellKey(key)) set(cell->x, cell->y, std::move(record));
}

bool AttributeMap::erase(std::string_view key) {
    auto cell = parseCellKey(key);
    return cell && erase(cell->x, cell->y);
}

void AttributeMap::clear() {
    slots_.clear();
    slotOfCell_.clear();
    live_ = 0;
}

}  // namespace hh::editor
