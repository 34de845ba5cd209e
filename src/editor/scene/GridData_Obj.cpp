/*
 * Derives an item's starting rotation and scale from its attribute slots, where -1 means not set,
 * and applies them to the object in start().
 */
#include "GridData_Obj.h"

#include "editor/model/EditorGrid.h"
#include "platform/core/Transform.h"

namespace hh::editor {

namespace {

bool takesScale(std::string_view kind) {
    return kind == "104" || kind == "105" || kind == "106" || kind == "107" || kind == "108";
}

}  // namespace

StartPose startPoseOf(std::string_view kind, std::span<const int32_t> datas) {
    StartPose pose;
    // A short list gives an empty pose instead of a read past its end.
    if (datas.size() < static_cast<size_t>(kSlotCount)) return pose;
    if (kind == "006" && datas[1] != -1) pose.eulerZ = static_cast<float>(datas[1]);
    // Kind 107 uses two slots: with datas[1] = 0 and datas[2] = 90 it gets scale 1 and rotation
    // 90.
    if (kind == "107" && datas[2] != -1) pose.eulerZ = static_cast<float>(datas[2]);
    if (takesScale(kind) && datas[1] != -1)
        pose.scale = static_cast<float>(datas[1] == 0 ? 1 : datas[1]);
    return pose;
}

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
    // GridItems::object has already set the pose of a settled item.
    if (settled) return;
    const StartPose pose = startPoseOf(kindId, datas);
    if (pose.eulerZ) transform().setLocalEulerZ(*pose.eulerZ);
    if (pose.scale) transform().setLocalScale({*pose.scale, *pose.scale, *pose.scale});
}

}  // namespace hh::editor
