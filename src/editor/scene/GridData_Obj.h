#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace hh::editor {

// What an item of `kind` takes from its data when it first becomes active: the wind zone and the
// mushroom their rotation, the hazards their uniform scale (a 0 reads as 1).
struct StartPose {
    std::optional<float> eulerZ;
    std::optional<float> scale;
};
StartPose startPoseOf(std::string_view kind, std::span<const int32_t> datas);

// On every placed editor item: its kind and its own copy of the cell's attribute record, from
// which it takes its rotation and scale when it first becomes active.
class GridData_Obj : public Component {
    HH_COMPONENT(GridData_Obj)
  public:
    GridData_Obj();

    void visitFields(FieldVisitor& v) override;
    void start() override;

    std::string kindId;
    bool isLine = false;
    int32_t phyMask = 1 << 20;
    std::vector<int32_t> datas;
    // Set for an object made for an item that already had its first frame as grid data: it
    // stands as the item stood and takes nothing from its data again.
    bool settled = false;
};

}  // namespace hh::editor
