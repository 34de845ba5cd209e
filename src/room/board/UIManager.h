#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CurrentBoard.h"
#include "InterfaceHandles.h"
#include "LevelRegistry.h"
#include "LevelSettings.h"
#include "platform/core/Component.h"
#include "platform/ui/Signal.h"

namespace hh {

class World;
class RoomEventLink;
class AudioSource;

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

    // Aiming by the circle pad or by touching anywhere; the camera following the character or
    // free to look around (which fires an aim in progress, as its finger is gone).
    void ChupinGou();
    void CircleGouzi();
    void Guanchamoshi();
    void Gensuimoshi();
    void ZoomOut();
    void ZoomIn();
    // The emoji and gesture menus and their choices.
    void EmojiParent();
    void DongzuoParent();
    void Emoji_Select(int emoji_Select_ID);
    void Dongzuo_Select(int Dongzuo_Select_ID);
    // The volume of every other sound, from the slider.
    void audio_showandhide();
    void audiochange();
    // A toy of the player's own (one at a time), and the slow-motion bullets.
    void Getmytoy(const std::string& name);
    void deletetoy();
    void Zidan();
    void Zidan2();

    // The player list: toggled by its button, rebuilt whenever a player enters or leaves.
    void ShowPlayers();
    void KickPlayer();
    // The moderator kick: the room server checks the typed password and only its answer shows
    // the kick field; the kick itself is the server's ban, so nothing here decides who may.
    void Mimaqueren();
    void Tiren();
    void blacklisthim(int playerlistid);
    // Called by the room link when the server accepted the moderator password.
    void moderatorVerified();

    // Personal info of the player owning `character` (a character of another player).
    void PersonalInteract(PlayerController& character);
    void ShowperfonalinfosAsync(int ID_In_AllplayersforTexture);
    // The report panel for the shown player, and the copy of its user id for customer service.
    void Jubaowanjia();
    void KefuQQ();

    // Where the player requests hook in. Every time the personal-info panel shows a player,
    // listeners get that player's main body's index in AllPlayers (also kept, with the user id,
    // in `thisplayerid_in_allplayers` and `blockid`). Their buttons and panels come into the HUD
    // through its slots (see HudSlot).
    Signal<int> personalInfoShown;

    UIManager();
    ~UIManager() override;
    void awake() override;
    void frameStep() override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override;

  private:
    void spawnCharacterAt(Vec3 at);
    PlayerController* activeCharacter() const;
    bool setUp_ = false;
    std::unique_ptr<RoomEventLink> roomEvents_;
    std::vector<Ref<AudioSource>> volumeSources_;  // collected when the slider opens
    uint64_t friendQuery_ = 0;                     // only the latest answer counts
};

}  // namespace hh
