#pragma once

#include "CurrentBoard.h"
#include "InterfaceHandles.h"
#include "LevelRegistry.h"
#include "LevelSettings.h"
#include "platform/core/Component.h"

namespace hh {

class World;

// The level's in-room controller and its shared board: the settings the scene author chooses,
// the play state, the registries in which characters and level objects find each other, and
// the interface elements that other parts of the game show, hide or write. There is exactly one
// per level scene; `Instance(world)` finds the current one.
//
// The character and the level objects read and fill the board through this type; they need
// only this folder's library to link. The controller's operations, which act on the characters,
// are all defined with the controller (src/room/controller).
class UIManager : public Component,
                  public LevelSettings,
                  public RoomPlayState,
                  public LevelRegistry,
                  public InterfaceHandles {
    HH_COMPONENT(UIManager)
  public:
    // The controller of the loaded level, or null outside a level.
    static UIManager* Instance(const World& world) { return currentLevelBoard(world); }

    // On-screen controls: each movement goes to both steered characters that can move; the
    // characters act only on the active one.
    void left();
    void right();
    void up();
    void down();
    void none();
    void Jump();
    void Switch();
    // Open and close the clone: the main body applies the flag on its next physics step.
    void Dakaifenshen();
    void Guanbifenshen();
    // The hammer button: a tap asks the steered character to swing, a hold charges it.
    void Hammer();
    void HammerHold();
    // Respawn at the start: the steered character is freed of what holds it and stands at the
    // level's start point with the clock restarted.
    void Reborned();
    // Leave the room; the game returns to its start scene once the room is left.
    void Leave();

    // Sets the level up from the room it is played in: header, room code, items switch, the
    // room's blacklist, best time, and the local character or the offer to resume. False while
    // the game is not in a room yet.
    // Runs once by itself when the room plays the loaded level.
    bool setUpRoom();
    bool roomSetUp() const { return setUp_; }
    // Answers to the resume offer: from the saved checkpoint and clock, or afresh from the start.
    void Loadsavepoint();
    void DontLoadsavepoint();
    // The ranking panel: toggled by its button, filled by best time while shown.
    void ShowPaihang();
    void Paihang();

    void awake() override;
    void frameStep() override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override;

  private:
    void spawnCharacterAt(Vec3 at);
    bool setUp_ = false;
};

}  // namespace hh
