/*
 * Brings up an editor scene in which a drawn level can be played. SetUp loads the built-in
 * content, opens the editor and then frames the world until a local room reports ready, so a test
 * body starts with both in place. A test then draws a level, switches tools through the palette
 * and looks for the spawned characters in that same world, which moves on only when a helper runs
 * a frame.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "EditorSceneFixture.h"
#include "app/localroom/LocalRoom.h"
#include "app/registry/GameComponents.h"
#include "character/model/PlayerController.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/content/ContentLibrary.h"

namespace hh::editor::testing {

// Test play as the game runs it: the game's content and components, and the editor's own local
// room on the embedded service (loopback, any free port).
class TestPlay : public EditorScene {
  protected:
    // The ASSERTs return from here at the first failure, and the test framework then skips the
    // test body, so no test runs without content or a ready room.
    void SetUp() override {
        registerGameComponents(world.componentTypes());
        ContentLibrary library;
        std::string error;
        ASSERT_TRUE(library.readProject(builtInContentRoot(), &error)) << error;
        library.loadInto(world, builtInContentRoot());
        world.service<AnimationLibrary>().loadFolder(builtInContentRoot() / "anim");
        openEditor();
        room = std::make_unique<LocalRoom>(world, "自定义关卡", 0, LocalRoom::Mode::KeepScene);
        ASSERT_TRUE(room->start(error)) << error;
        ASSERT_TRUE(runUntil([&] { return room->ready(); })) << "never got a local room";
    }
    // Tests `done` before each frame, so a condition that already holds costs no frame. With a
    // limit of 300 it can still come true after frame 299; what frame 300 brings is not looked at.
    template <class Done>
    bool runUntil(Done done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            world.runFrame(kFrame);
        }
        return false;
    }
    // A floor row under the start, a goal further right on it.
    void buildLevel() {
        drawing->_CreategGrid(0, 4, 6, "008Flag");
        for (int x = 1; x <= 24; ++x) drawing->_CreategGrid(1, x, 3, "100Rock");
        drawing->_CreategGrid(1, 26, 3, "101Grab");
        drawing->_CreategGrid(0, 14, 4, "009Goal");
        drawing->_CreategGrid(0, 8, 4, "010Save");
        // The record is dereferenced unchecked, so the item must already have been placed in this
        // cell by the line above.
        drawing->level().record(0, 8, 4)->datas[2] = 3;
    }
    // The extra frame lets the scene act on the new tool before the test looks at it.
    void choose(Drawing::Type tool) {
        palette->FunctionState(static_cast<int>(tool));
        world.runFrame(kFrame);
    }
    std::vector<PlayerController*> characters() { return world.findAll<PlayerController>(true); }
    // Null while nothing is spawned, so wait conditions test the pointer before they use it.
    PlayerController* mainBody() {
        for (PlayerController* pc : characters())
            if (pc->IsBenti) return pc;
        return nullptr;
    }
    // Writes the files as a side effect. Joining both layers into one string lets a single
    // comparison cover the whole level.
    std::string savedFiles() {
        EXPECT_TRUE(drawing->Save());
        return folder.read("data/MapInfoDataOne.txt") + "|" +
               folder.read("data/MapInfoDataTwo.txt");
    }

    // Being a member of the derived class, it is destroyed before the inherited fixture members
    // that it was built on.
    std::unique_ptr<LocalRoom> room;
};

}  // namespace hh::editor::testing
