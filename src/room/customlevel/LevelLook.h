#pragma once

#include <memory>

#include "editor/model/EditorLevel.h"
#include "editor/scene/GridItems.h"

namespace hh {
class Transform;
class World;
}  // namespace hh

namespace hh::customlevel {

// The standing items of a custom level as the editor shows them: kept as grid data and drawn by
// the editor's pool of sprites over the cells in view (the same sprites, wall tiling, turns and
// sizes), so a level of thousands of items costs no object per item. Moving items are left to
// the play level, where their look moves with them.
class LevelLook {
  public:
    LevelLook();
    ~LevelLook();
    LevelLook(const LevelLook&) = delete;
    LevelLook& operator=(const LevelLook&) = delete;

    // Takes the items of `level` that do not move, under `parent`.
    void show(World& world, const editor::EditorLevel& level, Transform& parent);
    // Once a frame, after the camera moved: the items in the main camera's view.
    void draw(World& world);
    int shownItems() const;

  private:
    editor::EditorLevel shown_;
    editor::GridItems::ObjectGrid objects_;
    editor::GridItems items_;
};

}  // namespace hh::customlevel
