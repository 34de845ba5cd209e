#pragma once

#include "platform/core/Component.h"

namespace hh {

// The fruit spawner: its children are spawn areas. With the room's items option on, the host
// scatters `Amount` fruits over them when the level opens and again every 5000 of its frames.
// Only the room's host can create them: the other copies only hide the areas.
class guozi : public Component {
    HH_COMPONENT(guozi)
  public:
    void start() override;
    void frameStep() override;
    void visitFields(FieldVisitor& v) override;

    // Creates `Amount` room-owned fruits; only the room's host can.
    void Spawn();

    static constexpr int kSpawnFrames = 5000;

    float count_Time = 0;
    int Amount = 12;
    bool hasdaoju = true;

  private:
    bool started_ = false;  // the first batch is decided once the room's options are known
};

}  // namespace hh
