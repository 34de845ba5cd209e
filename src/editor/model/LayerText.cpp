#include "LayerText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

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

// A value and its separator as written, for the small values nearly every record holds:
// writing one is a copy of four bytes.
struct ValueText {
    char text[4];
    uint8_t length;
};
constexpr int kTableLow = -99;
constexpr int kTableHigh = 999;
constexpr auto kValueTexts = [] {
    std::array<ValueText, kTableHigh - kTableLow + 1> table{};
    for (int v = kTableLow; v <= kTableHigh; ++v) {
        ValueText& entry = table[static_cast<size_t>(v - kTableLow)];
        char digits[3];
        int count = 0;
        for (int n = v < 0 ? -v : v; count == 0 || n != 0; n /= 10)
            digits[count++] = static_cast<char>('0' + n % 10);
        uint8_t length = 0;
        if (v < 0) entry.text[length++] = '-';
        while (count) entry.text[length++] = digits[--count];
        entry.text[length++] = '#';
        entry.length = length;
    }
    return table;
}();

// Writes "v#"; `out` has room for the longest value and its separator.
char* putValue(char* out, int value) {
    if (value >= kTableLow && value <= kTableHigh) {
        const ValueText& entry = kValueTexts[static_cast<size_t>(value - kTableLow)];
        std::memcpy(out, entry.text, sizeof entry.text);
        return out + entry.length;
    }
    out = std::to_chars(out, out + 11, value).ptr;
    *out++ = '#';
    return out;
}

// `eachItem(fn)` calls fn(x, y, name) for the layer's items column by column; `nameAt(x, y)`
// names one cell's item.
template <class Text, class EachItem, class NameAt>
void appendText(Text& text, EachItem&& eachItem, NameAt&& nameAt, const AttributeMap& records) {
    const size_t start = text.size();
    text.reserve(start +
                 records.size() * (kCellEntryLength + 1 + kRecordHeadLength + 1 + kSlotCount * 3));
    // Each entry is put together in a small buffer and appended in one piece.
    char entry[kRecordHeadLength + 1 + kSlotCount * 12];
    eachItem([&](int x, int y, std::string_view name) {
        char* out = putCoordinate(putCoordinate(entry, x), y);
        out = std::copy(name.begin(), name.end(), out);
        *out++ = '|';
        text.append(entry, out);
    });
    if (text.size() == start) return;
    text.back() = '!';
    for (const AttributeMap::Entry& record : records) {
        std::string_view name = nameAt(record.cell.x, record.cell.y);
        if (name.empty()) continue;
        char* out = putCoordinate(putCoordinate(entry, record.cell.x), record.cell.y);
        std::string_view kind = kindOf(name);
        out = std::copy(kind.begin(), kind.end(), out);
        *out++ = '@';
        for (int value : record.record.datas) out = putValue(out, value);
        out[-1] = '|';
        text.append(entry, out);
    }
    text.pop_back();
}

}  // namespace

std::string formatLayerText(const CellNames& nameAt, const AttributeMap& records) {
    std::string text;
    auto eachItem = [&nameAt](auto&& fn) {
        for (int x = 0; x < kGridSize; ++x)
            for (int y = 0; y < kGridSize; ++y)
                if (std::string_view name = nameAt(x, y); !name.empty()) fn(x, y, name);
    };
    appendText(text, eachItem, nameAt, records);
    return text;
}

namespace {

template <class Text>
void appendItems(Text& out, const LayerItems& items, const AttributeMap& records) {
    auto nameAt = [&items](int x, int y) -> std::string_view {
        const int16_t at = items.cells[static_cast<size_t>(x) * kGridSize + y];
        return at < 0 ? std::string_view{} : std::string_view(items.names[at]);
    };
    auto eachItem = [&items](auto&& fn) {
        for (size_t i = 0; i < items.cells.size(); ++i)
            if (const int16_t at = items.cells[i]; at >= 0)
                fn(static_cast<int>(i / kGridSize), static_cast<int>(i % kGridSize),
                   std::string_view(items.names[at]));
    };
    appendText(out, eachItem, nameAt, records);
}

}  // namespace

void appendLayerText(std::string& out, const LayerItems& items, const AttributeMap& records) {
    appendItems(out, items, records);
}

void appendLayerText(PageString& out, const LayerItems& items, const AttributeMap& records) {
    appendItems(out, items, records);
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
