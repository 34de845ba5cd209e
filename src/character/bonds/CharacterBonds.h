#pragma once

namespace hh {

class PlayerController;

// The bonds between characters (merging, gestures, taking over another player's bodies) as the
// character calls them from its reactions and its clone handling. Not built yet: the bonds part
// will be a component on the character's object implementing this; until then a character has
// none and these calls do nothing.
class CharacterBonds {
  public:
    enum class Gesture { Pat, Handshake, Hug, Kiss };

    virtual ~CharacterBonds() = default;
    virtual void undoMerge(PlayerController& body) = 0;       // clearrela
    virtual void undoCloneMerge(PlayerController& body) = 0;  // clearrelaforfenshen
    virtual void cloneToRespawn(PlayerController& body) = 0;  // repositionsecondplayer
    virtual void startGesture(PlayerController& body, Gesture gesture) = 0;
    virtual void playGesture(PlayerController& body, int gesture) = 0;  // Dongzuo
    virtual void handOverToAsker(PlayerController& body) = 0;           // startrpccontroller
};

}  // namespace hh
