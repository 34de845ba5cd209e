#pragma once

#include <string>

#include "platform/core/Math.h"

namespace hh {

class GameObject;
class PlayerController;
class World;

// Pieces shared by the status effects and the zone reactions of the character.
namespace CharacterStatus {

// True when this copy's reactions and countdowns that belong to the owner run here: it is the
// owned copy, or the game is offline.
bool ownsReactions(PlayerController& pc);

// The character that this one's hook holds: the body its spring joint is tied to, else the
// character named by its hook target. Null when the hook holds no character.
PlayerController* hookedCharacter(PlayerController& pc);

// Player blocking covers both bodies of a player: the clone follows its main body.
bool blockedLook(const PlayerController& pc);

// The fire sound lives on the fire's parent, the smoke's on the smoke's parent.
GameObject* parentOf(GameObject* object);

// Plays the "smoke" puff with its sound.
void puffSmoke(PlayerController& pc);

// The coughing-up-water display of a recovering character: the splash with its clips and
// sound (started when it appears), the small water body at the character, the gauge.
void showWaterSpitting(PlayerController& pc);

// The ice gauge: the overlay's image and the value the state stream carries.
void setIceFill(PlayerController& pc, float fill);

// Stops the feet and hammer clips without putting the "Stand" pose back.
void stopFeetAndHammerClips(PlayerController& pc);

// The character's object is moved and its body teleported with it.
void teleport(PlayerController& pc, Vec2 to);

// Created through the room when playing online, locally otherwise. Null when the template is
// unknown or the room refused.
GameObject* networkInstantiate(World& world, const std::string& templateName, Vec2 position);
void networkDestroy(GameObject& object);

// The hammer lamp: child 16 of the hammer animation object.
GameObject* hammerLamp(PlayerController& pc);
// Night levels without torches light the way with the hammer lamp.
bool lampLevel(PlayerController& pc);

// Slow motion of the local simulation, and the foot clips that freeze with it.
void setGlobalSlowMotion(World& world, float timeScale, float fixedStep);
void setFootClipSpeed(PlayerController* pc, float speed);

}  // namespace CharacterStatus
}  // namespace hh
