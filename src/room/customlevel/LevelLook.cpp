/*
 * Keeps a second EditorLevel holding just the standing items and draws it through GridItems.
 * show() fills it once, and draw() then passes the rectangle of the world that the camera sees.
 */
#include "LevelLook.h"

#include <algorithm>

#include "editor/scene/MovingItem.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace hh::customlevel {

// shown_ is given the address of items_ before items_ is constructed, so it may only store it
// there. items_ is declared last because it takes the other two, which also means it is destroyed
// first; the destructor therefore detaches it from shown_.
LevelLook::LevelLook() : shown_(&items_), items_(shown_, objects_) {
    for (auto& layer : objects_)
        layer.resize(static_cast<size_t>(editor::kGridSize) * editor::kGridSize);
}

LevelLook::~LevelLook() {
    // The grid's objects belong to the scene, which removes them; only the data goes here.
    shown_.setHost(nullptr);
}

void LevelLook::show(World& world, const editor::EditorLevel& level, Transform& parent) {
    items_.setUp(world, &parent);
    for (const std::string& name : level.templates()) shown_.addTemplate(name);
    const editor::SlotValues fresh = editor::filledSlots(1);
    for (int layer = 0; layer < editor::kLayerCount; ++layer)
        level.forEachItem(layer, [&](int x, int y, std::string_view name) {
            const editor::GridAttribute* record = level.record(layer, x, y);
            if (editor::motionOf(editor::kindOf(name), record ? record->datas : fresh)) return;
            // A refused item gets no record either, as its cell was not filled.
            if (!shown_.create(layer, x, y, name)) return;
            if (record) shown_.setRecord(layer, x, y, *record);
        });
    // As when the editor starts: the records reach the items before their first frame.
    shown_.gameInitialize();
    items_.settle();
}

void LevelLook::draw(World& world) {
    Camera* camera = Camera::main(world);
    if (!camera) return;
    const Vec2 screen = world.service<Screen>().size();
    const Vec3 a = camera->screenToWorldPoint({0, 0, 0}, screen);
    const Vec3 b = camera->screenToWorldPoint({screen.x, screen.y, 0}, screen);
    items_.settle();
    // Taking the smaller and larger value of each axis gives a proper rectangle whichever way the
    // two corners fall.
    items_.draw({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

int LevelLook::shownItems() const {
    return shown_.itemCount(0) + shown_.itemCount(1);
}

}  // namespace hh::customlevel
