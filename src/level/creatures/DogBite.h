#pragma once

#include "character/creatures/CreatureHold.h"
#include "platform/core/Component.h"

namespace hh {

class Dog;
class PlayerController;

// The part of a character's body that a dog's bite acts on. The dog's host calls `Dogbitme`
// on its copy of the character, which tells the others through the character ("Biteme",
// buffered, so later players see the character held too); breaking free goes the same way
// from the character's owner ("Ileavedog", or "Fenshenleavedog" through the main body for
// its clone).
class DogBite : public Component, public CreatureHold {
    HH_COMPONENT(DogBite)
  public:
    void awake() override;

    void Dogbitme(int dogid);
    void Biteme(int dogid);
    void Leavedog();
    void Ileavedog();
    void FenshenLeavedog();
    void Fenshenleavedog(int id);

    // What the character asks of its hold (this part sits on the body it asks about).
    void releaseBody(PlayerController&) override { Leavedog(); }
    void releaseClone(PlayerController&) override { FenshenLeavedog(); }

  private:
    PlayerController* character() const;
    Dog* dog(int id) const;
    bool bite(int dogid);
    bool breakFree(PlayerController& pc);
};

}  // namespace hh
