#include "LayerText.h"

namespace hh::editor {

namespace {

constexpr size_t kCellEntryLength = 6 + kTemplateNameLength;
constexpr size_t kRecordHeadLength = 6 + kKindIdLength;

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

bool parseRecord(std::string_view text, LayerText::Record& record) {
    size_t at = text.find('@');
    if (at != kRecordHeadLength) return false;
    auto cell = parseCellKey(text.substr(0, 6));
    if (!cell) return false;
    record.x = cell->x;
    record.y = cell->y;
    record.kind = std::string(text.substr(6, kKindIdLength));
    for (std::string_view part : split(text.substr(at + 1), '#')) {
        if (record.values.size() == kSlotCount) break;
        auto value = parseInteger(part);
        if (!value) return false;
        record.values.push_back(*value);
    }
    return true;
}

}  // namespace

std::string formatLayerText(const CellNames& nameAt, const AttributeMap& records) {
    std::string text;
    for (int x = 0; x < kGridSize; ++x) {
        for (int y = 0; y < kGridSize; ++y) {
            std::string_view name = nameAt(x, y);
            if (name.empty()) continue;
            text += cellKey(x, y);
            text += name;
            text += '|';
        }
    }
    if (text.empty()) return text;
    text.back() = '!';
    for (const AttributeMap::Entry& entry : records) {
        auto cell = parseCellKey(entry.key);
        if (!cell) continue;
        std::string_view name = nameAt(cell->x, cell->y);
        if (name.empty()) continue;
        text += entry.key;
        text += kindOf(name);
        text += '@';
        for (int value : entry.record.datas) {
            text += std::to_string(value);
            text += '#';
        }
        text.back() = '|';
    }
    text.pop_back();
    return text;
}

LayerText parseLayerText(std::string_view text) {
    LayerText layer;
    if (text.empty()) return layer;
    std::vector<std::string_view> parts = split(text, '!');
    for (std::string_view entry : split(parts[0], '|')) {
        std::optional<Cell> cell;
        if (entry.size() == kCellEntryLength) cell = parseCellKey(entry.substr(0, 6));
        if (!cell) {
            ++layer.skippedCells;
            continue;
        }
        layer.cells.push_back({cell->x, cell->y, std::string(entry.substr(6))});
    }
    if (parts.size() < 2) return layer;
    for (std::string_view entry : split(parts[1], '|')) {
        LayerText::Record record;
        if (!parseRecord(entry, record)) {
            ++layer.skippedRecords;
            continue;
        }
        layer.records.push_back(std::move(record));
    }
    return layer;
}

}  // namespace hh::editor
