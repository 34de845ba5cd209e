#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class Button;
class PlayerController;

// The action menu of the level: its buttons "Dongzuo0" to "Dongzuo13" perform an action pose
// (0-9) or choose a gesture (10-13) on the steered body, and "Merge" joins the steered body to
// the nearest character of another player within reach, or parts a merged one.
class ActionMenu : public Component {
    HH_COMPONENT(ActionMenu)
  public:
    void start() override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override;

    void perform(int dongzuoid);
    void toggleMerge();

    float mergeReach = 2.5f;  // centre to centre, in world units

  private:
    PlayerController* steered() const;
    struct Binding {
        Ref<Button> button;
        uint64_t id = 0;
    };
    std::vector<Binding> bindings_;
};

}  // namespace hh
