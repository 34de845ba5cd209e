/*
 * Builds the playable level through the editor's builder, giving it two callbacks: one for an
 * item's starting pose and one for the look of moving items. Standing items are left to LevelLook,
 * which is shown under the root once that exists. Both sides decide by motionOf() on the same slot
 * values, so no item is shown by both.
 */
#include "LevelBuild.h"

#include "LevelLook.h"

#include "editor/model/EditorLevel.h"
#include "editor/scene/GridData_Obj.h"
#include "editor/scene/MovingItem.h"
#include "editor/scene/PlayLevelBuilder.h"
#include "platform/core/World.h"

namespace hh::customlevel {

namespace {

const editor::SlotValues& slotsOf(const editor::EditorLevel& level, int layer, int x, int y) {
    // A cell without a record behaves as if its slots were freshly filled, the same default that
    // LevelLook::show() uses.
    static const editor::SlotValues kFresh = editor::filledSlots(1);
    const editor::GridAttribute* record = level.record(layer, x, y);
    return record ? record->datas : kFresh;
}

}  // namespace

GameObject* buildLevel(World& world, const editor::EditorLevel& level, LevelLook& look) {
    editor::PlayItems items;
    items.poseOf = [&level](int layer, int x, int y) -> std::optional<editor::ItemPose> {
        const std::string_view name = level.nameAt(layer, x, y);
        const editor::StartPose pose =
            editor::startPoseOf(editor::kindOf(name), slotsOf(level, layer, x, y));
        editor::ItemPose placed;
        if (pose.eulerZ) placed.eulerZ = *pose.eulerZ;
        // One number scales all three axes, so 2 becomes {2, 2, 2}; an unset value keeps the
        // default of ItemPose.
        if (pose.scale) placed.scale = {*pose.scale, *pose.scale, *pose.scale};
        return placed;
    };
    items.look = [&world, &level](int layer, int x, int y, std::string_view name, Transform& parent,
                                  Vec3 at) {
        const editor::SlotValues& slots = slotsOf(level, layer, x, y);
        if (!editor::motionOf(editor::kindOf(name), slots)) return;  // the look shows it
        GameObject* item = world.templates().instantiate(name, {}, 0, &parent);
        if (!item) return;
        item->setName(std::string(name));
        item->transform().setLocalPosition(at);
        // Copied for a cell without a record too, which then gets the fresh values.
        if (auto* data = item->getComponent<editor::GridData_Obj>())
            data->datas.assign(slots.begin(), slots.end());
    };
    GameObject* root = editor::buildPlayLevel(world, level, items);
    if (root) look.show(world, level, root->transform());
    return root;
}

}  // namespace hh::customlevel
