#pragma once

namespace hh {

class PlayerController;

// A creature that has seized the character, as the character asks it to let go. Not built
// yet: the creatures part will be a component on the character's object implementing this;
// until then nothing holds a character and these calls do nothing.
class CreatureHold {
  public:
    virtual ~CreatureHold() = default;
    virtual void releaseBody(PlayerController& body) = 0;   // Leavedog
    virtual void releaseClone(PlayerController& body) = 0;  // FenshenLeavedog
};

}  // namespace hh
