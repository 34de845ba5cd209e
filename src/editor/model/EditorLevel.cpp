/*
 * Holds the layers of a level: the template in each cell and the attribute records beside it.
 * Cells store positions in the template list, so templates must be added before create or loadText
 * can place them. create and remove keep the cells, the records, the limits and the optional host
 * in step. Loading goes through the same create, by way of LayerLoader, and gameInitialize then
 * passes the record values to the host.
 */
#include "EditorLevel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "LayerText.h"

namespace hh::editor {

// A null host is allowed; the level then keeps its own data only. Every cell starts as -1, the
// mark for an empty one.
EditorLevel::EditorLevel(ItemHost* host) : host_(host) {
    for (auto& layer : cells_) layer.assign(static_cast<size_t>(kGridSize) * kGridSize, -1);
}

bool EditorLevel::isValidTemplateName(std::string_view name) {
    if (name.size() != kTemplateNameLength) return false;
    // Accepts printable ASCII except the space and the four listed marks. Bytes from 0x80 up fail
    // whether char is signed or not: they are either negative or above 0x7F.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return c > ' ' && c < 0x7F && c != '|' && c != '!' && c != '@' && c != '#';
    });
}

bool EditorLevel::addTemplate(const std::string& name) {
    if (!isValidTemplateName(name)) return false;
    // A position must fit the int16_t of a cell. At most 32767 templates are taken, so the highest
    // position is 32766.
    if (templates_.size() >= static_cast<size_t>(std::numeric_limits<int16_t>::max())) return false;
    // Both lists grow together, so a position found in packedTemplates_ names the same template in
    // templates_. A name added twice is found at its first position.
    templates_.push_back(name);
    packedTemplates_.push_back(packName(name));
    return true;
}

// Copies the bytes into a zeroed word, so two seven-character names are equal exactly when their
// words are. The number depends on the machine's byte order and serves only for comparing in
// memory.
uint64_t EditorLevel::packName(std::string_view name) {
    uint64_t packed = 0;
    std::memcpy(&packed, name.data(), std::min(name.size(), kTemplateNameLength));
    return packed;
}

int EditorLevel::nameIndex(std::string_view name) const {
    // Every template name has exactly seven characters, so a name packs into one word.
    if (name.size() != kTemplateNameLength) return -1;
    auto it = std::find(packedTemplates_.begin(), packedTemplates_.end(), packName(name));
    return it == packedTemplates_.end() ? -1 : static_cast<int>(it - packedTemplates_.begin());
}

bool EditorLevel::create(int layer, int x, int y, std::string_view name) {
    if (!isLayer(layer) || !isInGrid(x, y)) return false;
    // The template is looked up before a counted kind reserves its place, so an unknown name
    // never uses up a limit.
    int templateIndex = nameIndex(name);
    if (templateIndex < 0) return false;
    // The old item goes before the limit is asked, so replacing an item of a kind that is at its
    // limit first frees a place.
    if (occupied(layer, x, y)) remove(layer, x, y);
    std::string_view kind = kindOf(name);
    if (limits_.isCountMax(kind)) return false;
    const std::string& templateName = templates_[templateIndex];
    if (host_ && !host_->makeItem(layer, x, y, templateName)) {
        // The limit check has already reserved a place for this item, so it is given back; the
        // cell stays empty.
        limits_.release(kind);
        return false;
    }
    cells_[layer][index(x, y)] = static_cast<int16_t>(templateIndex);
    // setRecord accepts a cell without an item, so a record may be waiting here and is then kept.
    // Otherwise the item starts with an empty kind id and 1 in every slot.
    if (!records_[layer].contains(x, y))
        records_[layer].set(x, y, GridAttribute{"", filledSlots(1)});
    return true;
}

void EditorLevel::remove(int layer, int x, int y) {
    if (!isLayer(layer) || !isInGrid(x, y)) return;
    int16_t& cell = cells_[layer][index(x, y)];
    // Only an occupied cell has a reserved place and a host item to give back, and its index is
    // needed for the kind before it is reset. The record is erased in both cases, since one can
    // exist without an item.
    if (cell >= 0) {
        limits_.release(kindOf(templates_[cell]));
        if (host_) host_->removeItem(layer, x, y);
        cell = -1;
    }
    records_[layer].erase(x, y);
}

void EditorLevel::clear() {
    // Items go through remove so that the limits and the host follow each one. The maps are
    // cleared afterwards for records on cells without an item.
    for (int layer = 0; layer < kLayerCount; ++layer)
        for (int x = 0; x < kGridSize; ++x)
            for (int y = 0; y < kGridSize; ++y)
                if (cells_[layer][index(x, y)] >= 0) remove(layer, x, y);
    for (AttributeMap& map : records_) map.clear();
}

// The view points into templates_, so it must not be held across addTemplate, which may move the
// names.
std::string_view EditorLevel::nameAt(int layer, int x, int y) const {
    if (!isLayer(layer) || !isInGrid(x, y)) return {};
    int16_t cell = cells_[layer][index(x, y)];
    return cell < 0 ? std::string_view{} : std::string_view(templates_[cell]);
}

void EditorLevel::forEachItem(int layer,
                              const std::function<void(int, int, std::string_view)>& fn) const {
    if (!isLayer(layer)) return;
    for (int x = 0; x < kGridSize; ++x)
        for (int y = 0; y < kGridSize; ++y)
            if (int16_t cell = cells_[layer][index(x, y)]; cell >= 0) fn(x, y, templates_[cell]);
}

int EditorLevel::itemCount(int layer) const {
    if (!isLayer(layer)) return 0;
    return static_cast<int>(std::count_if(cells_[layer].begin(), cells_[layer].end(),
                                          [](int16_t cell) { return cell >= 0; }));
}

const GridAttribute* EditorLevel::record(int layer, int x, int y) const {
    return isLayer(layer) ? records_[layer].find(x, y) : nullptr;
}

GridAttribute* EditorLevel::record(int layer, int x, int y) {
    return isLayer(layer) ? records_[layer].find(x, y) : nullptr;
}

void EditorLevel::setRecord(int layer, int x, int y, GridAttribute record) {
    if (!isLayer(layer) || !isInGrid(x, y)) return;
    records_[layer].set(x, y, std::move(record));
}

std::string EditorLevel::saveText(int layer) const {
    std::string text;
    appendSaveText(layer, text);
    return text;
}

void EditorLevel::appendSaveText(int layer, std::string& out) const {
    if (!isLayer(layer)) return;
    appendLayerText(out, LayerItems{cells_[layer], templates_}, records_[layer]);
}

void EditorLevel::appendSaveText(int layer, PageString& out) const {
    if (!isLayer(layer)) return;
    appendLayerText(out, LayerItems{cells_[layer], templates_}, records_[layer]);
}

namespace {

// Places the cells of a layer's text and gives their records as they are read.
class LayerLoader final : public LayerTextReader {
  public:
    LayerLoader(EditorLevel& level, int layer, LayerLoadReport& report)
        : level_(level), layer_(layer), report_(report) {}

    // Each newly placed cell gets a record through create, so room for them is made up front.
    void expectCells(size_t bound) override { level_.records(layer_).reserve(bound); }
    void cell(int x, int y, std::string_view name) override {
        // A repeated cell is noted, and create then replaces the earlier item. placed counts
        // entries, not cells: the same cell given twice with valid names adds 2 to placed and 1 to
        // duplicateCells. A cell filled before the load counts as a duplicate too.
        if (level_.occupied(layer_, x, y)) {
            ++report_.duplicateCells;
            note(x, y, name);
        }
        if (level_.create(layer_, x, y, name)) {
            ++report_.placed;
        } else {
            ++report_.refused;
            note(x, y, name);
        }
    }
    void damaged(std::string_view entry) override {
        // Both the number of listed entries and the length of each are capped, so a badly damaged
        // text keeps the report small.
        if (report_.damagedEntries.size() < LayerLoadReport::kListedEntries)
            report_.damagedEntries.emplace_back(entry.substr(0, 64));
    }
    void record(int x, int y, std::string_view kind, const SlotValues& values, int count) override {
        // A record needs its item in place first; one for an empty cell, such as after a refused
        // create, is counted and dropped.
        if (!level_.occupied(layer_, x, y)) {
            ++report_.droppedRecords;
            return;
        }
        // The fresh record takes the place of the cell's record, written over it where it is.
        GridAttribute* existing = level_.record(layer_, x, y);
        if (!existing) {
            level_.setRecord(layer_, x, y, GridAttribute{});
            // The map stores its own record, so the pointer has to be looked up after the set.
            existing = level_.record(layer_, x, y);
        }
        existing->kingID.assign(kind);
        // Slots that the text does not give become -1, replacing the 1 from create: with a count
        // of 3, slots 0 to 2 are copied and 3 to 14 get -1. The count must lie between 0 and 15.
        std::copy_n(values.begin(), count, existing->datas.begin());
        std::fill(existing->datas.begin() + count, existing->datas.end(), -1);
    }

  private:
    void note(int x, int y, std::string_view name) {
        std::string entry = std::to_string(x) + "," + std::to_string(y) + " ";
        damaged(entry.append(name));
    }

    EditorLevel& level_;
    int layer_;
    LayerLoadReport& report_;
};

}  // namespace

// Adds to what the layer already holds, so a caller who wants only the text's content clears the
// level first. The loader fills in what depends on the level, and the reader's own counts are
// copied in at the end.
LayerLoadReport EditorLevel::loadText(int layer, std::string_view text) {
    LayerLoadReport report;
    if (!isLayer(layer)) return report;
    LayerLoader loader(*this, layer, report);
    LayerTextCounts counts = readLayerText(text, loader);
    report.skippedCells = counts.skippedCells;
    report.skippedRecords = counts.skippedRecords;
    report.longRecords = counts.longRecords;
    return report;
}

// Meant to follow loading: create has the host make an item before the item's record is read, so
// the values reach the host only here. Records on cells without an item are passed over.
void EditorLevel::gameInitialize() {
    if (!host_) return;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (const AttributeMap::Entry& entry : records_[layer]) {
            const Cell cell = entry.cell;
            if (occupied(layer, cell.x, cell.y))
                host_->receiveRecord(layer, cell.x, cell.y, entry.record.datas);
        }
    }
}

}  // namespace hh::editor
