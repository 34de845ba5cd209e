#pragma once

#include "platform/core/Component.h"

namespace hh {

class PlayerController;

// A fruit; room-owned. A character owned here that touches it grows or shrinks a step within
// fixed bounds around its starting size; the fruit stays for others and goes after 5000 of the
// host's frames.
class GuoziType : public Component {
    HH_COMPONENT(GuoziType)
  public:
    enum class guozi_Type : int32_t { none = 0, bigger = 1, smaller = 2 };

    void onTriggerEnter(Collider2D& other) override;
    void frameStep() override;
    void visitFields(FieldVisitor& v) override;

    static constexpr int kLifeFrames = 5000;
    static constexpr float kSizeStep = 0.1f;
    static constexpr float kMostAbove = 0.3f;  // above the starting size
    static constexpr float kMostBelow = 0.2f;  // below it

    // The size change alone, for the character given.
    static void changeSize(PlayerController& pc, guozi_Type type);

    int count_Time = 0;
    guozi_Type Mytype = guozi_Type::none;
};

}  // namespace hh
