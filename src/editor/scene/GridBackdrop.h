#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {
class SpriteRenderer;
struct Sprite;
}  // namespace hh

namespace hh::editor {

// Lays the grid picture (the tiler's result) over the part of the 256 x 256 grid the camera
// sees, tile by tile on the grid's own lines, so the lines stay under the cells while the
// camera pans and zooms.
class GridBackdrop : public Component {
    HH_COMPONENT(GridBackdrop)
  public:
    void visitFields(FieldVisitor& v) override;
    void frameStep() override;

    Ref<SpriteRenderer> source;
    Ref<GameObject> target;
    int32_t columns = 16;
    int32_t rows = 10;
    int32_t sortingOrder = -50;

  private:
    std::vector<Ref<SpriteRenderer>> tiles_;
    std::shared_ptr<Sprite> shown_;
};

}  // namespace hh::editor
