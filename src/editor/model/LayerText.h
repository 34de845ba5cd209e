#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "AttributeMap.h"
#include "EditorGrid.h"

namespace hh::editor {

// The text of one saved layer: "xxxyyyNNNNNNN" cell entries joined by "|", then, when there are
// records, "!" and "xxxyyyKKK@v0#v1#...#v14" records joined by "|".
struct LayerText {
    struct CellEntry {
        int x;
        int y;
        std::string name;
    };
    struct Record {
        int x;
        int y;
        std::string kind;
        std::vector<int> values;  // at most fifteen
    };
    std::vector<CellEntry> cells;
    std::vector<Record> records;
    int skippedCells = 0;
    int skippedRecords = 0;
};

// The name of the item in a cell, or empty.
using CellNames = std::function<std::string_view(int x, int y)>;

// Cells are written column by column (x, then y); records in the map's order, each with the kind
// of the item now in its cell; records of empty cells are left out.
std::string formatLayerText(const CellNames& nameAt, const AttributeMap& records);

// Entries that are not exactly thirteen characters with in-grid coordinates, and records whose
// head or values do not parse, are skipped and counted; values past the fifteenth are ignored.
LayerText parseLayerText(std::string_view text);

}  // namespace hh::editor
