#include "LayerText.h"

#include <algorithm>
#include <charconv>

namespace hh::editor {

namespace {

constexpr size_t kCellEntryLength = 6 + kTemplateNameLength;
constexpr size_t kRecordHeadLength = 6 + kKindIdLength;

// Calls `fn` with each part of `text` between separators, in order.
template <class Fn>
void forEachPart(std::string_view text, char separator, Fn&& fn) {
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            fn(text.substr(start));
            return;
        }
        fn(text.substr(start, at - start));
        start = at + 1;
    }
}

// Reads the values of a record's tail ("v0#v1#...") into `values`; false when one does not parse.
// Values past the fifteenth are not looked at.
bool parseValues(std::string_view tail, SlotValues& values, int& count, bool& tooLong) {
    const char* p = tail.data();
    const char* const end = p + tail.size();
    count = 0;
    for (;;) {
        if (count == kSlotCount) {
            tooLong = true;
            return true;
        }
        // The usual value: an optional minus and up to nine digits, read in one go.
        const bool negative = p < end && *p == '-';
        const char* digits = p + negative;
        const char* q = digits;
        int value = 0;
        while (q < end && q - digits < 9 && static_cast<unsigned>(*q - '0') <= 9)
            value = value * 10 + (*q++ - '0');
        const char* separator;
        if (q > digits && (q == end || *q == '#')) {
            separator = q;
            if (negative) value = -value;
        } else {
            separator = std::find(p, end, '#');
            auto general = parseInteger(std::string_view(p, static_cast<size_t>(separator - p)));
            if (!general) return false;
            value = *general;
        }
        values[count++] = value;
        if (separator == end) return true;
        p = separator + 1;
    }
}

// False when the record does not parse; then `values` and `count` mean nothing.
bool parseRecord(std::string_view text, Cell& cell, std::string_view& kind, SlotValues& values,
                 int& count, bool& tooLong) {
    if (text.size() <= kRecordHeadLength || text[kRecordHeadLength] != '@' ||
        text.substr(0, kRecordHeadLength).find('@') != std::string_view::npos)
        return false;
    auto key = parseCellKey(text.substr(0, 6));
    if (!key) return false;
    cell = *key;
    kind = text.substr(6, kKindIdLength);
    return parseValues(text.substr(kRecordHeadLength + 1), values, count, tooLong);
}

// Three digits of a coordinate of the grid.
char* putCoordinate(char* out, int v) {
    out[0] = static_cast<char>('0' + v / 100);
    out[1] = static_cast<char>('0' + v / 10 % 10);
    out[2] = static_cast<char>('0' + v % 10);
    return out + 3;
}

}  // namespace

std::string formatLayerText(const CellNames& nameAt, const AttributeMap& records) {
    std::string text;
    text.reserve(records.size() * (kCellEntryLength + 1 + kRecordHeadLength + 1 + kSlotCount * 3));
    // Each entry is put together in a small buffer and appended in one piece.
    char entry[kRecordHeadLength + 1 + kSlotCount * 12];
    for (int x = 0; x < kGridSize; ++x) {
        for (int y = 0; y < kGridSize; ++y) {
            std::string_view name = nameAt(x, y);
            if (name.empty()) continue;
            char* out = putCoordinate(putCoordinate(entry, x), y);
            out = std::copy(name.begin(), name.end(), out);
            *out++ = '|';
            text.append(entry, out);
        }
    }
    if (text.empty()) return text;
    text.back() = '!';
    for (const AttributeMap::Entry& record : records) {
        std::string_view name = nameAt(record.cell.x, record.cell.y);
        if (name.empty()) continue;
        char* out = putCoordinate(putCoordinate(entry, record.cell.x), record.cell.y);
        std::string_view kind = kindOf(name);
        out = std::copy(kind.begin(), kind.end(), out);
        *out++ = '@';
        for (int value : record.record.datas) {
            out = std::to_chars(out, entry + sizeof entry, value).ptr;
            *out++ = '#';
        }
        out[-1] = '|';
        text.append(entry, out);
    }
    text.pop_back();
    return text;
}

LayerTextCounts readLayerText(std::string_view text, LayerTextReader& reader) {
    LayerTextCounts counts;
    if (text.empty()) return counts;
    const size_t bang = text.find('!');
    const std::string_view cellsPart = text.substr(0, bang);
    reader.expectCells(cellsPart.size() / (kCellEntryLength + 1) + 1);
    forEachPart(cellsPart, '|', [&](std::string_view entry) {
        std::optional<Cell> cell;
        if (entry.size() == kCellEntryLength) cell = parseCellKey(entry.substr(0, 6));
        if (cell) {
            reader.cell(cell->x, cell->y, entry.substr(6));
        } else {
            ++counts.skippedCells;
            reader.damaged(entry);
        }
    });
    if (bang == std::string_view::npos) return counts;
    // Anything after a second "!" is not part of the layer.
    std::string_view recordsPart = text.substr(bang + 1);
    recordsPart = recordsPart.substr(0, recordsPart.find('!'));
    forEachPart(recordsPart, '|', [&](std::string_view entry) {
        Cell cell;
        std::string_view kind;
        SlotValues values;
        int count;
        bool tooLong = false;
        if (parseRecord(entry, cell, kind, values, count, tooLong)) {
            reader.record(cell.x, cell.y, kind, values, count);
            if (tooLong) {
                ++counts.longRecords;
                reader.damaged(entry);
            }
        } else {
            ++counts.skippedRecords;
            reader.damaged(entry);
        }
    });
    return counts;
}

}  // namespace hh::editor
