/*
 * Loads the real editor scene into a test world and gives tests a way to act on it by grid cell.
 * Saved layers are written first, then openEditor loads the scene and fills the pointers that the
 * other helpers use. Each input helper queues one pointer event and runs a frame so that the scene
 * handles it. The press family replaces the interface's hit test with a fixed answer, while the
 * tap family leaves it in place.
 */
#pragma once

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "editor/model/LengthPrefixedText.h"
#include "editor/scene/Create_Tool.h"
#include "editor/scene/Drawing.h"
#include "editor/scene/EditorContent.h"
#include "editor/scene/GridData_Obj.h"
#include "editor/scene/UI_AttributePanel.h"
#include "editor/scene/UI_CreateLevel.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

namespace hh::editor::testing {

// The editor scene as shipped, in a World whose data folder is a fresh temporary folder, driven
// by pointer input aimed at grid cells.
class EditorScene : public ::testing::Test {
  protected:
    // Call this before openEditor, since the scene reads the files as it starts. Layer 0 goes to
    // the first file, and any other number to the second.
    void writeLayer(int layer, const std::string& text) {
        std::filesystem::create_directories(folder.path() / "data");
        folder.write(
            std::string("data/") + (layer == 0 ? "MapInfoDataOne" : "MapInfoDataTwo") + ".txt",
            encodeLengthPrefixed(text));
    }

    void openEditor() {
        // The interface's reference size, so screen pixels and layout pixels agree.
        world.service<Screen>().setSize(1920, 1080);
        std::string error;
        ASSERT_TRUE(installEditorContent(world, builtInContentRoot(), &error)) << error;
        ASSERT_TRUE(world.scenes().load(kEditorSceneName));
        // Lets the scene start before its objects are looked up and kept.
        world.runFrames(2, kFrame);
        drawing = Drawing::instance(world);
        ASSERT_NE(drawing, nullptr);
        panel = drawing->panel.get();
        palette = drawing->createLevelScript.get();
        input = drawing->gameObject().getComponent<Create_Tool>();
        ASSERT_TRUE(panel && palette && input);
    }

    // Depends on the camera as it stands now, so a point has to be worked out again after a pan or
    // zoom.
    Vec2 screenOf(int x, int y) const {
        CellCentre c = cellCentre(x, y);
        return drawing->worldToScreen({c.x, c.y, 0});
    }
    // Pointer events at screen points; each takes effect in the frame that follows.
    void pressAt(Vec2 screen, bool overUi = false) {
        // The replacement stays set after the press. A test that relies on the interface's own hit
        // test therefore uses only the tap helpers. The flag is captured by value because the
        // function outlives this call.
        input->overInterface = [overUi](Vec2) { return overUi; };
        world.service<Input>().pointerDown(Input::kMouseSource, screen);
        world.runFrame(kFrame);
    }
    void moveAt(Vec2 screen) {
        world.service<Input>().pointerMove(Input::kMouseSource, screen);
        world.runFrame(kFrame);
    }
    void releaseAt(Vec2 screen) {
        world.service<Input>().pointerUp(Input::kMouseSource, screen);
        world.runFrame(kFrame);
    }
    // Through the interface's own hit test, as the player's pointer goes.
    void tapAt(Vec2 screen) {
        // Press and release get a frame each, so the scene sees the button held before it is let
        // go.
        world.service<Input>().pointerDown(Input::kMouseSource, screen);
        world.runFrame(kFrame);
        world.service<Input>().pointerUp(Input::kMouseSource, screen);
        world.runFrame(kFrame);
    }
    Vec2 centreOf(const GameObject& widget) {
        auto placed = placeUi(widget, world.service<Screen>().size());
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // A widget that is not placed yields the origin.
        EXPECT_TRUE(placed.has_value()) << widget.name();
        if (!placed) return {};
        const Rect& r = placed->rect;
        // The centre is found in the widget's own space and then mapped to the screen, so scaling
        // by its parents is taken into account.
        return placed->toScreen.apply({r.x + r.width / 2, r.y + r.height / 2});
    }
    void tap(const GameObject& widget) { tapAt(centreOf(widget)); }
    void tap(const std::string& path) {
        GameObject* widget = world.find(path);
        ASSERT_NE(widget, nullptr) << path;
        tap(*widget);
    }
    void press(int x, int y, bool overUi = false) { pressAt(screenOf(x, y), overUi); }
    void moveTo(int x, int y) { moveAt(screenOf(x, y)); }
    void release(int x, int y) { releaseAt(screenOf(x, y)); }
    void click(int x, int y) {
        press(x, y);
        release(x, y);
    }
    // Chooses a palette item, which arms the create tool.
    void choose(const std::string& name) {
        for (int tab = 0; tab < 2; ++tab) {
            const auto& list = palette->createType[tab].objList;
            for (size_t k = 0; k < list.size(); ++k) {
                if (list[k] != name) continue;
                // The tab goes first: it sets the layer to paint on and picks its own first
                // template, which Select then replaces with the wanted one.
                palette->CreateState(tab);
                palette->Select(tab, static_cast<int>(k), true);
                return;
            }
        }
        FAIL() << "no palette item " << name;
    }
    GameObject* item(int layer, int x, int y) { return drawing->itemAt(layer, x, y); }
    const SlotValues& slots(int layer, int x, int y) {
        const GridAttribute* record = drawing->level().record(layer, x, y);
        EXPECT_NE(record, nullptr) << layer << " " << x << " " << y;
        // Static, because the function returns a reference. With no record the test gets slots of
        // -100 and fails its comparison instead of following a null pointer.
        static const SlotValues none = filledSlots(-100);
        return record ? record->datas : none;
    }

    static constexpr double kFrame = 1.0 / 60;
    // Declared before the world, which takes its options from it. Members are destroyed in reverse
    // order, so the folder outlasts the world that uses it.
    TempFolder folder;
    World world{folder.worldOptions()};
    // These four belong to the scene and stay null until openEditor has run.
    Drawing* drawing = nullptr;
    UI_AttributePanel* panel = nullptr;
    UI_CreateLevel* palette = nullptr;
    Create_Tool* input = nullptr;
};

}  // namespace hh::editor::testing
