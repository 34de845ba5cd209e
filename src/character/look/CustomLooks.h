#pragma once

#include <string>

namespace hh {

class NetworkView;
class PlayerController;

// The player's own painted pictures for the body and the hammer, loaded on the owned copy at
// activation and sent to the other copies. Implemented by CustomLookPart, a component on the
// character's object; without it the template's look stays.
class CustomLooks {
  public:
    virtual ~CustomLooks() = default;
    // Binds the look calls on every copy, before the character's start-up check of its calls.
    virtual void registerCalls(PlayerController& body, NetworkView& view) = 0;
    virtual void loadBody(PlayerController& body, const std::string& fileName) = 0;
    virtual void loadHammer(PlayerController& body, const std::string& fileName) = 0;
};

}  // namespace hh
