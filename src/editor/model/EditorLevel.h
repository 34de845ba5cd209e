#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "AttributeMap.h"
#include "EditorGrid.h"
#include "KindLimits.h"
#include "PageArrays.h"

namespace hh::editor {

// What stands in the scene for the items of the grid: the editor makes and removes a game object
// per placed item; the headless tools need none.
class ItemHost {
  public:
    virtual ~ItemHost() = default;
    // False when the item could not be made; the cell then stays empty.
    virtual bool makeItem(int layer, int x, int y, const std::string& name) = 0;
    virtual void removeItem(int layer, int x, int y) = 0;
    virtual void receiveRecord(int layer, int x, int y, const SlotValues& datas) = 0;
};

struct LayerLoadReport {
    int placed = 0;
    int refused = 0;  // unknown template, or a counted kind at its limit
    int skippedCells = 0;
    int skippedRecords = 0;
    int droppedRecords = 0;  // records of cells that hold no item
    int duplicateCells = 0;  // a second item for a cell already filled (the later one stays)
    int longRecords = 0;     // more than fifteen values
    // The first entries that were skipped, refused or cut, as the file had them.
    std::vector<std::string> damagedEntries;
    static constexpr size_t kListedEntries = 12;

    // Anything the file held that a save would not write back.
    bool damaged() const {
        return refused || skippedCells || skippedRecords || droppedRecords || duplicateCells ||
               longRecords;
    }
};

// The editor's level: two 400 x 400 layers of placed items, one attribute map per layer, the
// template names items are made from, and the limits of the counted kinds.
class EditorLevel {
  public:
    explicit EditorLevel(ItemHost* host = nullptr);

    void setHost(ItemHost* host) { host_ = host; }

    // Templates are named by exactly seven printable ASCII characters, none of the format's
    // separators; other names are refused (false).
    bool addTemplate(const std::string& name);
    const std::vector<std::string>& templates() const { return templates_; }
    int nameIndex(std::string_view name) const;
    static bool isValidTemplateName(std::string_view name);

    KindLimits& limits() { return limits_; }
    const KindLimits& limits() const { return limits_; }

    // Places an item of template `name`; false when the template is unknown, the cell is outside
    // the grid, or a counted kind is at its limit. An item already in the cell is removed first.
    bool create(int layer, int x, int y, std::string_view name);
    // Removes the cell's item, if any, and the cell's record.
    void remove(int layer, int x, int y);
    // Empties both layers and their records.
    void clear();

    std::string_view nameAt(int layer, int x, int y) const;
    // The index in templates() of the cell's item; -1 for an empty cell or one outside the grid.
    int templateIndexAt(int layer, int x, int y) const {
        return isLayer(layer) && isInGrid(x, y) ? cells_[layer][index(x, y)] : -1;
    }
    bool occupied(int layer, int x, int y) const { return templateIndexAt(layer, x, y) >= 0; }
    void forEachItem(int layer,
                     const std::function<void(int x, int y, std::string_view)>& fn) const;
    int itemCount(int layer) const;

    AttributeMap& records(int layer) { return records_[layer]; }
    const AttributeMap& records(int layer) const { return records_[layer]; }
    const GridAttribute* record(int layer, int x, int y) const;
    GridAttribute* record(int layer, int x, int y);
    void setRecord(int layer, int x, int y, GridAttribute record);

    std::string saveText(int layer) const;
    // The same text, appended to `out`.
    void appendSaveText(int layer, std::string& out) const;
    void appendSaveText(int layer, PageString& out) const;
    LayerLoadReport loadText(int layer, std::string_view text);

    // Hands every record to the item in its cell.
    void gameInitialize();

  private:
    static size_t index(int x, int y) { return static_cast<size_t>(x) * kGridSize + y; }
    static uint64_t packName(std::string_view name);

    ItemHost* host_ = nullptr;
    std::vector<std::string> templates_;
    std::vector<uint64_t> packedTemplates_;  // templates_ in the same order, as packName makes
    KindLimits limits_;
    std::vector<int16_t> cells_[kLayerCount];  // template index per cell, -1 when empty
    AttributeMap records_[kLayerCount];
};

}  // namespace hh::editor
