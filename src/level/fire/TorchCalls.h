#pragma once

#include "platform/core/Component.h"

namespace hh {

// Takes the torch's remote calls on the character's body, which exists from the start (the
// torch itself waits hidden until a night level shows it), and hands them to the torch.
class TorchCalls : public Component {
    HH_COMPONENT(TorchCalls)
  public:
    void awake() override;
};

}  // namespace hh
