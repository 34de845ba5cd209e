#pragma once

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace hh {

class PlayerController;
class RoomObj;
class RotatingOBJ;
class Dog;

// One friend as the friends list knows it.
struct FriendDetails {
    std::string userId;
    std::string nickName;
    bool online = false;
    std::string roomName;
};

// Where the level's characters and objects find each other. Filled at run time by the entries
// themselves, never by content; lookups (by index, user id or scene name) stay with the owners
// of the entries, which read the lists directly.
struct LevelRegistry {
    std::vector<Ref<PlayerController>> AllPlayers;
    Ref<PlayerController> FirstPlayer;
    Ref<PlayerController> SecondPlayer;
    Ref<PlayerController> ThirdPlayer;
    Ref<PlayerController> FourthPlayer;
    std::vector<Ref<RoomObj>> RoomOBJ;
    std::vector<Ref<RoomObj>> personalOBJ;
    std::vector<Ref<hh::RotatingOBJ>> RotatingOBJ;  // found by scene name
    Ref<GameObject> roomposmanager;
    std::vector<Ref<Dog>> Dogs;
    std::vector<FriendDetails> FriendList;

    // Every character copy, in order of appearance; the list only grows.
    void addPlayer(Ref<PlayerController> character);
    // A room object's index is its position in `RoomOBJ`, the same on every player's board
    // because creations arrive in the order they were made.
    int addRoomObject(Ref<RoomObj> object);
    void addPersonalObject(Ref<RoomObj> object);
    // Also drops entries whose objects are already gone.
    void removePersonalObject(const RoomObj* object);
    void addRotatingObject(Ref<hh::RotatingOBJ> object);
    // The index a character's `dogdeid` names this creature by.
    int addDog(Ref<Dog> dog);

    void visitFields(FieldVisitor& v);
};

}  // namespace hh
