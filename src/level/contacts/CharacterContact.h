#pragma once

#include <string>

namespace hh {

class Collider2D;
class GameObject;
class PlayerController;

// How level objects find and address the character behind a collider they meet.
namespace charactercontact {

// The character on the collider's object or above it; null for anything else.
PlayerController* characterOf(const Collider2D& collider);
PlayerController* characterOf(const GameObject& object);
// The room-state stamp: writes `key` = server time, only for a character owned here.
void stampBy(PlayerController* character, const std::string& key);
// The `Hammerpower` of the character whose hammer hit zone this is (10 when unknown).
int hammerPowerOf(const Collider2D& hammer);

}  // namespace charactercontact
}  // namespace hh
