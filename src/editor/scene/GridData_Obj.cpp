#include "GridData_Obj.h"

#include "editor/model/EditorGrid.h"
#include "platform/core/Transform.h"

namespace hh::editor {

namespace {

bool takesScale(const std::string& kind) {
    return kind == "104" || kind == "105" || kind == "106" || kind == "107" || kind == "108";
}

}  // namespace

GridData_Obj::GridData_Obj() : datas(kSlotCount, -1) {}

void GridData_Obj::visitFields(FieldVisitor& v) {
    v.field("kindId", kindId);
    v.field("isLine", isLine);
    v.field("phyMask", phyMask);
    v.field("datas", datas);
}

void GridData_Obj::start() {
    // Content may carry a short list; the slots read below must exist.
    if (datas.size() < static_cast<size_t>(kSlotCount)) datas.resize(kSlotCount, -1);
    if (kindId == "006" && datas[1] != -1) transform().setLocalEulerZ(static_cast<float>(datas[1]));
    if (kindId == "107" && datas[2] != -1) transform().setLocalEulerZ(static_cast<float>(datas[2]));
    if (takesScale(kindId) && datas[1] != -1) {
        float scale = static_cast<float>(datas[1] == 0 ? 1 : datas[1]);
        transform().setLocalScale({scale, scale, scale});
    }
}

}  // namespace hh::editor
