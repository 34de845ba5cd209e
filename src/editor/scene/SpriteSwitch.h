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

class Drawing;

// Wall tiling: a placed wall looks for walls of its own template in the four neighbouring
// cells and shows the lone, end or middle piece of its horizontal or vertical sprite set. Its
// neighbours re-check whenever it is placed or removed, so a run settles within `time`. A wall the
// editor placed looks in its grid; any other looks with short ray casts into the cells around it.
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
    // The wall stands in a cell of the editor's grid: its neighbours are the grid's.
    void placeOnGrid(Drawing& grid, int layer, int x, int y);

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
    Ref<Drawing> grid_;
    bool onGrid_ = false;
    int gridLayer_ = 0;
    int gridX_ = 0;
    int gridY_ = 0;

  private:
    SpriteRenderer* renderer();
    // The object in the cell one step along `step` whose template is this wall's, if any.
    GameObject* neighbourTowards(Vec2 step);
    void hideDecoration(int index);
};

}  // namespace hh::editor
