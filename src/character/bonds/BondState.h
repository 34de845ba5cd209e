#pragma once

namespace hh {

// What the character keeps of its bonds and of a creature holding it.
struct CharacterBondState {
    bool hetizhong = false;   // merged with another character ("he ti zhong")
    int dogdeid = -1;         // the dog holding the character, an index into the board's Dogs
    bool bebitbydog = false;  // held by a dog
};

}  // namespace hh
