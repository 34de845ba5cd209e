#pragma once

#include <string>

namespace hh {

class PlayerController;

// The player's own painted pictures for the body and the hammer, loaded on the owned copy at
// activation and sent to the other copies. Not built yet: the custom-looks part will be a
// component on the character's object implementing this; until then the template's look stays.
class CustomLooks {
  public:
    virtual ~CustomLooks() = default;
    virtual void loadBody(PlayerController& body, const std::string& fileName) = 0;
    virtual void loadHammer(PlayerController& body, const std::string& fileName) = 0;
};

}  // namespace hh
