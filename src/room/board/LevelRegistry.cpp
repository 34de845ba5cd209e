/*
 * Appends entries to the level's lists, handing out positions as indices for room objects and
 * dogs.
 */
#include "LevelRegistry.h"

#include <algorithm>
#include <utility>

#include "platform/core/FieldVisitor.h"

namespace hh {

void LevelRegistry::addPlayer(Ref<PlayerController> character) {
    AllPlayers.push_back(std::move(character));
}

int LevelRegistry::addRoomObject(Ref<RoomObj> object) {
    RoomOBJ.push_back(std::move(object));
    // Stays valid only while nothing is erased or inserted before it.
    return static_cast<int>(RoomOBJ.size()) - 1;
}

void LevelRegistry::addPersonalObject(Ref<RoomObj> object) {
    personalOBJ.push_back(std::move(object));
}

void LevelRegistry::removePersonalObject(const RoomObj* object) {
    // Later entries move up, so positions in this list are not lasting indices.
    std::erase_if(personalOBJ, [object](const Ref<RoomObj>& r) { return !r || r == object; });
}

void LevelRegistry::addRotatingObject(Ref<hh::RotatingOBJ> object) {
    RotatingOBJ.push_back(std::move(object));
}

int LevelRegistry::addDog(Ref<Dog> dog) {
    Dogs.push_back(std::move(dog));
    return static_cast<int>(Dogs.size()) - 1;
}

void LevelRegistry::visitFields(FieldVisitor& v) {
    // The other members are filled at run time.
    v.field("roomposmanager", roomposmanager);
}

}  // namespace hh
