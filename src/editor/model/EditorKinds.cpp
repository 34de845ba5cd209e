/*
 * Builds the fixed table of editor kinds, each with the panel rows that describe its attribute
 * slots. buildKinds lists them through kind, which numbers the rows and lets addMoveSet append the
 * shared movement rows. The lookups at the end read this table and the label texts, and change
 * neither.
 */
#include "EditorKinds.h"

#include <algorithm>
#include <array>

namespace hh::editor {

namespace {

struct Label {
    int key;
    std::string_view text;
};

constexpr std::array<Label, 20> kLabels{{
    {5000, "自动移动"}, {5001, "方向"},     {5002, "移动格数"}, {5003, "移动速度"},
    {5004, "自动旋转"}, {5005, "旋转方向"}, {5006, "旋转速度"}, {5007, "溺水时间"},
    {5008, "反重力"},   {5009, "重力值"},   {5010, "跳跃次数"}, {5011, "风力值"},
    {5012, "旋转"},     {5013, "缩放"},     {5014, "燃烧时间"}, {5015, "冰冻时间"},
    {5016, "电击时间"}, {5017, "弹力值"},   {5018, "关联ID"},   {5019, "数量"},
}};

// A row that has no slot yet; kind gives it one from its place in the list.
struct RowSpec {
    int labelKey;
    SlotControl control;
};

// Appends the move set with its first row at slot first. The places of the two toggles, 0 and 4,
// must agree with kAutoMoveOffset and kAutoRotateOffset, and the number of rows with
// kMoveSetLength.
void addMoveSet(KindInfo& kind, int first) {
    kind.moveSetAt = first;
    kind.rows.push_back({first, 5000, SlotControl::Toggle, {}});
    kind.rows.push_back({first + 1, 5001, SlotControl::Dropdown, {"上", "下", "左", "右"}});
    kind.rows.push_back({first + 2, 5002, SlotControl::Field, {}});
    kind.rows.push_back({first + 3, 5003, SlotControl::Field, {}});
    kind.rows.push_back({first + 4, 5004, SlotControl::Toggle, {}});
    kind.rows.push_back({first + 5, 5005, SlotControl::Dropdown, {"左", "右"}});
    kind.rows.push_back({first + 6, 5006, SlotControl::Field, {}});
}

// Slots follow the order of the rows, with the move set last. Kind 104 has two leading rows, so
// they take slots 0 and 1, moveSetAt is 2 and the move set fills slots 2 to 8.
KindInfo kind(std::string_view id, std::string_view name, std::vector<RowSpec> leading,
              bool withMoveSet) {
    // The first digit of the id is the layer, so "010" gives 0 and "104" gives 1; the id must not
    // be empty. The -1 stays when no move set is added.
    KindInfo info{id, name, id.front() - '0', {}, -1};
    for (const RowSpec& row : leading)
        info.rows.push_back({static_cast<int>(info.rows.size()), row.labelKey, row.control, {}});
    if (withMoveSet) addMoveSet(info, static_cast<int>(info.rows.size()));
    return info;
}

// Inserting or reordering leading rows shifts the slots of the rows behind them, while records
// hold their values by slot number.
std::vector<KindInfo> buildKinds() {
    using C = SlotControl;
    const RowSpec scale{5013, C::Scale};
    return {
        kind("000", "溺水区", {{5007, C::Field}}, true),
        kind("001", "长钩区", {}, false),
        kind("002", "禁钩区", {}, false),
        kind("003", "禁锤区", {}, false),
        kind("004", "重力区", {{5008, C::Toggle}, {5009, C::Field}}, false),
        kind("005", "跳跃区", {{5010, C::Field}}, false),
        kind("006", "风力区", {{5011, C::Field}, {5012, C::Rotate}}, false),
        kind("007", "溺水恢复区", {}, false),
        kind("008", "起点", {}, false),
        kind("009", "终点", {}, false),
        kind("010", "复活点", {{5018, C::Field}}, false),
        kind("100", "地面墙", {}, true),
        kind("101", "可抓墙体", {}, true),
        kind("102", "穿透墙体", {}, true),
        kind("103", "单面墙体", {}, true),
        kind("104", "火焰", {{5014, C::Field}, scale}, true),
        kind("105", "雪花", {{5015, C::Field}, scale}, true),
        kind("106", "电击花", {{5016, C::Field}, scale}, true),
        kind("107", "弹力蘑菇", {{5017, C::Field}, scale, {5012, C::Rotate}}, true),
        kind("108", "仙人掌", {{5018, C::Field}, scale}, true),
        kind("109", "传送起点", {{5018, C::Field}}, false),
        kind("110", "传送终点", {{5018, C::Field}}, false),
        kind("111", "机关载体", {{5019, C::Field}}, true),
    };
}

const std::vector<KindInfo>& kinds() {
    // Built on the first call and not changed afterwards, so pointers and spans into it stay valid
    // while the program runs.
    static const std::vector<KindInfo> table = buildKinds();
    return table;
}

}  // namespace

std::span<const KindInfo> editorKinds() {
    return kinds();
}

const KindInfo* findKind(std::string_view id) {
    // The whole id has to match, so a template name must be cut with kindOf before it is looked up
    // here.
    for (const KindInfo& k : kinds())
        if (k.id == id) return &k;
    return nullptr;
}

std::string_view slotLabel(int key) {
    auto it = std::find_if(kLabels.begin(), kLabels.end(),
                           [key](const Label& l) { return l.key == key; });
    return it == kLabels.end() ? std::string_view{} : it->text;
}

}  // namespace hh::editor
