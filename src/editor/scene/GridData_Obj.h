#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hh::editor {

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
};

}  // namespace hh::editor
