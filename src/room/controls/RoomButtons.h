#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace hh {

class Button;

// The on-screen controls of the level board: the walking buttons act while held (press walks,
// release is `none`), jump acts on press, switch and the clone buttons on a click.
class RoomButtons : public Component {
    HH_COMPONENT(RoomButtons)
  public:
    void start() override;
    void onDestroy() override;

  private:
    struct Binding {
        Ref<Button> button;
        uint64_t down = 0, up = 0, click = 0;
    };
    std::vector<Binding> bindings_;
};

}  // namespace hh
