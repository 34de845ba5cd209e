// The in-room controller's movement buttons, forwarded to the two characters the player steers.
#include "character/model/PlayerController.h"
#include "room/board/UIManager.h"
#include "room/controller/HudWidgets.h"

namespace hh {
namespace {

using hud::setShown;

// Calls `fn` on the main body first, then on the second one, skipping an empty place, so the
// buttons also work with a single character. `onlyMoveable` further leaves out a body that cannot
// move at present.
template <class Fn>
void forEachSteered(UIManager& board, bool onlyMoveable, Fn&& fn) {
    for (PlayerController* pc : {board.FirstPlayer.get(), board.SecondPlayer.get()})
        if (pc && (!onlyMoveable || pc->Moveable)) fn(*pc);
}

}  // namespace

void UIManager::left() {
    forEachSteered(*this, true, [](PlayerController& pc) { pc.left(); });
}
void UIManager::right() {
    forEachSteered(*this, true, [](PlayerController& pc) { pc.right(); });
}
void UIManager::up() {
    forEachSteered(*this, true, [](PlayerController& pc) { pc.up(); });
}
void UIManager::down() {
    forEachSteered(*this, true, [](PlayerController& pc) { pc.down(); });
}
// The release reaches both bodies whether or not they can move. One that lost its movement while a
// button was held would otherwise miss it.
void UIManager::none() {
    forEachSteered(*this, false, [](PlayerController& pc) { pc.none(); });
}
void UIManager::Jump() {
    forEachSteered(*this, true, [](PlayerController& pc) { pc.Jump(); });
}
void UIManager::Switch() {
    forEachSteered(*this, false, [](PlayerController& pc) { pc.SwitchCharacter(); });
}

void UIManager::Dakaifenshen() {
    PlayerController* main = FirstPlayer.get();
    if (!main) return;
    // The buttons swap at once, while the body acts on the flag later. With no main body nothing
    // changes, so the buttons never announce a clone that nobody was asked to open.
    main->FenshenDakai = true;
    setShown(dakaifenshen.get(), false);
    setShown(guanbifenshen.get(), true);
    setShown(Switch_Button.get(), true);
}

void UIManager::Guanbifenshen() {
    PlayerController* main = FirstPlayer.get();
    if (!main) return;
    // Has to run before the flag is cleared, so that the clone is prepared by the time the main
    // body sees the request to close it.
    main->prepareCloneForClosing();
    main->FenshenDakai = false;
    setShown(dakaifenshen.get(), true);
    setShown(guanbifenshen.get(), false);
    setShown(Switch_Button.get(), false);
}

}  // namespace hh
