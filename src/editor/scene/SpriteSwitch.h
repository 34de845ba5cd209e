#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hh {
class SpriteRenderer;
}

namespace hh::editor {

// Wall tiling: a placed wall looks for walls of its own template in the four neighbouring
// cells and shows the lone, end or middle piece of its horizontal or vertical sprite set. Its
// neighbours re-check whenever it is placed or removed, so a run settles within `time`. It looks
// with short ray casts into the cells around it; a wall of the editor's grid is tiled by the grid
// instead (placeOnGrid), which knows its neighbours.
class SpriteSwitch : public Component {
    HH_COMPONENT(SpriteSwitch)
  public:
    static constexpr float kCheckSeconds = 0.1f;
    static constexpr float kRayLength = 0.2f;
    static constexpr int kLastPiece = 99;
    static constexpr int kFirstPiece = 1;

    void visitFields(FieldVisitor& v) override;
    void start() override;
    void frameStep() override;
    void onDestroy() override;

    // Looks for same-template neighbours and shows the matching piece; true when there is one.
    bool Change(bool isCorrelation);
    void _SpriteSwitch(int id, int index);
    // The wall stands for an item of the editor's grid, which chooses its pieces.
    void placeOnGrid() { onGrid_ = true; }
    bool onGrid() const { return onGrid_; }

    int32_t phyMask = 1 << 20;
    // Set 0 for horizontal runs, set 1 for vertical ones: lone, end with the neighbour before
    // (left, below), middle pieces, end with the neighbour after (right, above).
    std::vector<std::vector<std::string>> sprites;
    std::vector<std::string> decorateSprites;
    std::vector<Ref<GameObject>> neighborHorizontalList;
    std::vector<Ref<GameObject>> neighborVerticalList;
    int32_t count = -1;
    Ref<SpriteRenderer> mySprite;
    int32_t indexTemp = -1;
    float time = kCheckSeconds;

  private:
    bool onGrid_ = false;

    SpriteRenderer* renderer();
    // The object in the cell one step along `step` whose template is this wall's, if any.
    GameObject* neighbourTowards(Vec2 step);
};

}  // namespace hh::editor
