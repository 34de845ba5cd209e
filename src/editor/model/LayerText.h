#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "AttributeMap.h"
#include "EditorGrid.h"
#include "PageArrays.h"

namespace hh::editor {

// The text of one saved layer: "xxxyyyNNNNNNN" cell entries joined by "|", then, when there are
// records, "!" and "xxxyyyKKK@v0#v1#...#v14" records joined by "|".
//
// What a reader is handed, entry by entry in the order of the text (all cells before any
// record); the views point into the text being read.
class LayerTextReader {
  public:
    virtual ~LayerTextReader() = default;
    // Called first with an upper bound of the number of cell entries, for reserving room.
    virtual void expectCells(size_t /*bound*/) {}
    virtual void cell(int x, int y, std::string_view name) = 0;
    // The first `count` (at most fifteen) of `values` were read.
    virtual void record(int x, int y, std::string_view kind, const SlotValues& values,
                        int count) = 0;
    // An entry that was skipped, or a record cut at its fifteenth value.
    virtual void damaged(std::string_view /*entry*/) {}
};

struct LayerTextCounts {
    int skippedCells = 0;
    int skippedRecords = 0;
    int longRecords = 0;  // more than fifteen values: read up to the fifteenth
};

// The name of the item in a cell, or empty.
using CellNames = std::function<std::string_view(int x, int y)>;

// Cells are written column by column (x, then y); records in the map's order, each with the kind
// of the item now in its cell; records of empty cells are left out.
std::string formatLayerText(const CellNames& nameAt, const AttributeMap& records);

// A layer's items as the level keeps them: per cell (x * kGridSize + y) the index of its name in
// `names`, -1 for an empty cell.
struct LayerItems {
    std::span<const int16_t> cells;
    std::span<const std::string> names;
};
// The same text as formatLayerText, appended to `out`.
void appendLayerText(std::string& out, const LayerItems& items, const AttributeMap& records);
void appendLayerText(PageString& out, const LayerItems& items, const AttributeMap& records);

// Entries that are not exactly thirteen characters with in-grid coordinates, and records whose
// head or values do not parse, are skipped and counted; values past the fifteenth are ignored.
LayerTextCounts readLayerText(std::string_view text, LayerTextReader& reader);

}  // namespace hh::editor
