/*
 * Shows and edits the number slots stored for one grid item. PanelShow() lays out rows for the
 * item's kind, and PanelLoad() fills them from the level's record. Widget listeners change the row
 * state in `attribute`, and showWidgets() copies that state back to the interface. PanelSave()
 * writes the rows to the record and to the item's own data. The fields _layer, _x and _y remember
 * the open item, and a _layer of -1 means there is nothing to save.
 */
#include "UI_AttributePanel.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "Drawing.h"
#include "GridData_Obj.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiText.h"

namespace hh::editor {

namespace {

// The most negative integer has no positive counterpart; it saves as the largest one.
int absoluteValue(int value) {
    // std::abs(INT_MIN) would overflow, which is undefined behaviour.
    return value == INT_MIN ? INT_MAX : std::abs(value);
}

// Gives no cell when either text is not an integer or the pair lies outside the grid, so callers
// need only one test before using the coordinates.
std::optional<Cell> cellOf(const std::string& x, const std::string& y) {
    auto cx = parseInteger(x);
    auto cy = parseInteger(y);
    if (!cx || !cy || !isInGrid(*cx, *cy)) return std::nullopt;
    return Cell{*cx, *cy};
}

}  // namespace

void UI_AttributePanel::visitFields(FieldVisitor& v) {
    v.field("attribute_PanelObj", attribute_PanelObj);
    v.field("panelName", panelNameText);
    v.field("copyButton", copyButton);
    v.field("attribute", attributeLabels);
}

Drawing* UI_AttributePanel::drawing() const {
    if (auto* d = gameObject().getComponent<Drawing>()) return d;
    return Drawing::instance(world());
}

void UI_AttributePanel::Init() {
    // Rows are replaced before the widgets are bound and shown, so the first repaint works from
    // default state and not from an earlier selection.
    attribute.assign(kRowCount, Row{});
    _layer = -1;
    _x = "-1";
    _y = "-1";
    bindWidgets();
    setVisible(false);
    showWidgets();
}

void UI_AttributePanel::bindWidgets() {
    // Widgets that exist already have their listeners. Binding again would make one edit run its
    // action twice.
    if (!widgets_.empty()) return;
    Ref<UI_AttributePanel> self(this);
    for (int i = 0; i < static_cast<int>(attributeLabels.size()) && i < kRowCount; ++i) {
        GameObject* label = attributeLabels[i].get();
        if (!label) continue;
        // This reference is used only until the next pass, because a later emplace_back may move
        // the stored elements.
        AttributeRowWidgets& row = widgets_.emplace_back(*label);
        // The panel outlives its widgets in the scene, but a listener never trusts that.
        auto with = [self](auto action) {
            return [self, action](auto... args) {
                if (UI_AttributePanel* panel = self.get()) action(*panel, args...);
            };
        };
        row.bind({
            with([i](UI_AttributePanel& p, std::string t) { p.setFieldText(i, std::move(t)); }),
            with([i](UI_AttributePanel& p, bool on) { p.setToggle(i, on); }),
            with([i](UI_AttributePanel& p) { p.pressRotate(i); }),
            with([i](UI_AttributePanel& p, std::string t) { p.endScaleEdit(i, t); }),
            with([i](UI_AttributePanel& p, int k) { p.setDropdown(i, k); }),
        });
    }
    if (copyButton)
        if (auto* button = copyButton->getComponent<Button>())
            button->onClick.addListener([self] {
                if (UI_AttributePanel* panel = self.get()) panel->Copy();
            });
}

void UI_AttributePanel::showWidgets() {
    for (size_t i = 0; i < widgets_.size() && i < attribute.size(); ++i)
        widgets_[i].show(attribute[i]);
    if (panelNameText)
        if (auto* text = panelNameText->getComponent<UiText>()) text->setText(panelName);
}

void UI_AttributePanel::setVisible(bool visible) {
    visible_ = visible;
    if (attribute_PanelObj) attribute_PanelObj->setActive(visible);
}

void UI_AttributePanel::hideMarker() {
    Drawing* d = drawing();
    if (d && d->selectedObj) d->selectedObj->setActive(false);
}

void UI_AttributePanel::PanelShow(const std::string& kindID, const std::string& x,
                                  const std::string& y) {
    // "-2" closes the panel without saving and forgets the open layer, so later PanelSave() calls
    // return at once.
    if (kindID == "-2") {
        _layer = -1;
        hideMarker();
        setVisible(false);
        return;
    }
    // "-1" closes the panel too, but first saves the rows to the item that is still open.
    if (kindID == "-1") {
        hideMarker();
        PanelSave(_layer, _x, _y);
        setVisible(false);
        return;
    }
    // Rows of the previous kind must be cleared, or those the new kind lacks would stay shown and
    // be written into its record.
    for (Row& r : attribute) r = Row{};
    const KindInfo* kind = findKind(kindID);
    panelName = kind ? std::string(kind->name) : std::string();
    if (kind) {
        // Rows from moveSetAt onwards are left to PublicAttribute(), which also links the toggles
        // to the rows they control.
        for (const SlotRow& row : kind->rows)
            if (kind->moveSetAt < 0 || row.slot < kind->moveSetAt) showRow(row.slot, row);
        if (kind->moveSetAt >= 0) PublicAttribute(kind->moveSetAt);
    }
    setVisible(true);
    // The first character of the kind is its layer digit: "100" gives '1' - '0' = 1. An empty kind
    // gives -1, which PanelLoad() ignores.
    PanelLoad(kindID.empty() ? -1 : kindID.front() - '0', x, y);
    showWidgets();
}

void UI_AttributePanel::showRow(int slot, const SlotRow& row) {
    // A row outside the panel is dropped, so a move set starting near the end cannot write past
    // `attribute`.
    if (slot < 0 || slot >= static_cast<int>(attribute.size())) return;
    Row& r = attribute[slot];
    r.shown = true;
    r.label = std::string(slotLabel(row.labelKey));
    r.control = row.control;
    r.dropdownOptions.assign(row.options.begin(), row.options.end());
}

void UI_AttributePanel::PublicAttribute(int index) {
    const KindInfo* wall = findKind("100");  // any kind whose move set starts at 0
    for (const SlotRow& row : wall->rows) showRow(index + row.slot, row);
    // The rotate toggle is the furthest row linked below. If it does not fit, neither toggle is
    // linked.
    if (index + kAutoRotateOffset >= static_cast<int>(attribute.size())) return;
    // toggleIndex is the row just before the ones a toggle controls, as Toggle() counts from index
    // + 1. For a move set at 2, the move toggle controls rows 3, 4 and 5.
    attribute[index + kAutoMoveOffset].toggleIndex = index;
    attribute[index + kAutoMoveOffset].toggleIsMove = true;
    // The rotate toggle controls only the two rows after its index, hence toggleIsMove is false.
    attribute[index + kAutoRotateOffset].toggleIndex = index + kAutoRotateOffset;
    attribute[index + kAutoRotateOffset].toggleIsMove = false;
}

void UI_AttributePanel::Toggle(bool isOn, int index, bool isMove) {
    // Rows beyond the panel are ignored, so Toggle() can be called with any index.
    auto usable = [&](int row, bool dropdown) {
        if (row < 0 || row >= static_cast<int>(attribute.size())) return;
        (dropdown ? attribute[row].dropdownInteractable : attribute[row].fieldInteractable) = isOn;
    };
    usable(index + 1, true);
    usable(index + 2, false);
    if (isMove) usable(index + 3, false);
    showWidgets();
}

void UI_AttributePanel::PanelLoad(int layer, const std::string& x, const std::string& y) {
    if (layer == -1) return;
    // The item is remembered before its record is looked up, so openItem() can find it even when
    // no record exists.
    _layer = layer;
    _x = x;
    _y = y;
    Drawing* d = drawing();
    if (!d || !isLayer(layer)) return;
    // Records are keyed by the two coordinate texts joined as given, not by parsed numbers. The
    // texts must therefore be written the same way as when the record was stored.
    const GridAttribute* record = d->level().records(layer).find(x + y);
    if (!record) return;
    for (int i = 0; i < static_cast<int>(attribute.size()) && i < kSlotCount; ++i) {
        Row& r = attribute[i];
        // Slots without a shown row are neither read here nor written by PanelSave(), so their
        // stored values survive an edit.
        if (!r.shown) continue;
        const int value = record->datas[i];
        switch (r.control) {
            case SlotControl::Field:
                r.fieldText = std::to_string(value);
                break;
            case SlotControl::Scale:
                r.scaleText = std::to_string(value);
                break;
            case SlotControl::Toggle:
                // Stored toggles are inverted: 0 is on and any other value is off. PanelSave()
                // writes 0 or 1 to match.
                r.toggleOn = value == 0;
                // The rows under the toggle must be enabled or disabled to match the loaded value,
                // just as when the player clicks it.
                if (r.toggleIndex >= 0) Toggle(r.toggleOn, r.toggleIndex, r.toggleIsMove);
                break;
            case SlotControl::Dropdown:
                r.dropdownValue = value;
                break;
            case SlotControl::Rotate:
                // Rotation has no text in its row. The item's transform holds it, and PanelSave()
                // reads it back from there.
                if (GameObject* item = openItem())
                    item->transform().setLocalEulerZ(static_cast<float>(value));
                break;
        }
    }
    showWidgets();
}

void UI_AttributePanel::PanelSave(int layer, const std::string& x, const std::string& y) {
    // This tests the member and not the parameter: after "-2" nothing is saved, whichever layer is
    // passed.
    if (_layer == -1) return;
    Drawing* d = drawing();
    auto cell = cellOf(x, y);
    if (!d || !isLayer(layer) || !cell) return;
    GridAttribute* record = d->level().records(layer).find(x + y);
    GameObject* item = d->itemAt(layer, cell->x, cell->y);
    GridData_Obj* itemData = item ? item->getComponent<GridData_Obj>() : nullptr;
    for (int i = 0; i < static_cast<int>(attribute.size()) && i < kSlotCount; ++i) {
        const Row& r = attribute[i];
        if (!r.shown) continue;
        std::optional<int> value;
        switch (r.control) {
            case SlotControl::Field:
                // The sign is dropped, so typing -5 stores 5.
                if (auto typed = parseInteger(r.fieldText)) value = absoluteValue(*typed);
                break;
            case SlotControl::Scale:
                if (auto typed = parseInteger(r.scaleText)) value = absoluteValue(*typed);
                break;
            case SlotControl::Toggle:
                value = r.toggleOn ? 0 : 1;
                break;
            case SlotControl::Dropdown:
                value = r.dropdownValue;
                break;
            case SlotControl::Rotate:
                // The angle is cut towards zero: 90.7 is stored as 90. With no item in the cell
                // the slot keeps its value.
                if (item) value = static_cast<int>(std::trunc(item->transform().localEulerZ()));
                break;
        }
        // Text that is not an integer cannot be saved; the slot keeps its value.
        if (!value) continue;
        // The level's record and the item's own data are written together so that they agree.
        // Either may be absent without stopping the other.
        if (record) record->datas[i] = *value;
        if (itemData && static_cast<int>(itemData->datas.size()) > i) itemData->datas[i] = *value;
    }
}

GameObject* UI_AttributePanel::openItem() const {
    Drawing* d = drawing();
    auto cell = cellOf(_x, _y);
    return d && cell ? d->itemAt(_layer, cell->x, cell->y) : nullptr;
}

void UI_AttributePanel::_Ratate(int num) {
    GameObject* item = openItem();
    if (!item) return;
    Transform& t = item->transform();
    // -1 means a further quarter turn from the present angle, while any other number is the angle
    // itself: from 90, -1 gives 0 and 180 gives 180.
    t.setLocalEulerZ(num == -1 ? t.localEulerZ() - 90 : static_cast<float>(num));
    PanelSave(_layer, _x, _y);
}

void UI_AttributePanel::_Scale(const std::string& str) {
    GameObject* item = openItem();
    auto n = parseInteger(str);
    if (!item || !n) return;
    // A typed 0 counts as 1, since a zero scale would collapse the item to nothing.
    float s = static_cast<float>(*n == 0 ? 1 : *n);
    item->transform().setLocalScale({s, s, s});
    PanelSave(_layer, _x, _y);
}

void UI_AttributePanel::Copy() {
    if (Drawing* d = drawing()) d->_Copy();
    PanelSave(_layer, _x, _y);
}

bool UI_AttributePanel::IsCountMax(const std::string& kindID) {
    Drawing* d = drawing();
    return d && d->level().limits().isCountMax(kindID);
}

void UI_AttributePanel::setToggle(int row, bool isOn) {
    if (row < 0 || row >= static_cast<int>(attribute.size())) return;
    // The state is stored before Toggle() runs, because its repaint shows this row as well.
    attribute[row].toggleOn = isOn;
    if (attribute[row].toggleIndex >= 0)
        Toggle(isOn, attribute[row].toggleIndex, attribute[row].toggleIsMove);
}

void UI_AttributePanel::setFieldText(int row, std::string text) {
    // The text is kept just as typed. It is parsed at the next PanelSave(), where text that is no
    // integer leaves the slot alone.
    if (row >= 0 && row < static_cast<int>(attribute.size()))
        attribute[row].fieldText = std::move(text);
}

void UI_AttributePanel::setDropdown(int row, int index) {
    if (row < 0 || row >= static_cast<int>(attribute.size())) return;
    attribute[row].dropdownValue = index;
    showWidgets();
}

void UI_AttributePanel::endScaleEdit(int row, const std::string& text) {
    if (row < 0 || row >= static_cast<int>(attribute.size())) return;
    // The row must hold the new text before _Scale() runs, since the save at its end reads
    // scaleText and not the argument.
    attribute[row].scaleText = text;
    _Scale(text);
}

}  // namespace hh::editor
