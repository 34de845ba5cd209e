// The character's calls into its bonds; without a bonds component they do nothing.
#include "character/bonds/CharacterBonds.h"
#include "character/model/PlayerController.h"

namespace hh {
namespace {

void withBonds(PlayerController& pc, void (*call)(CharacterBonds&, PlayerController&)) {
    if (auto* bonds = pc.gameObject().getComponent<CharacterBonds>()) call(*bonds, pc);
}

void gesture(PlayerController& pc, CharacterBonds::Gesture g) {
    if (auto* bonds = pc.gameObject().getComponent<CharacterBonds>()) bonds->startGesture(pc, g);
}

}  // namespace

void PlayerController::clearrela() {
    withBonds(*this, [](CharacterBonds& b, PlayerController& pc) { b.undoMerge(pc); });
}

void PlayerController::clearrelaforfenshen() {
    withBonds(*this, [](CharacterBonds& b, PlayerController& pc) { b.undoCloneMerge(pc); });
}

void PlayerController::repositionsecondplayer() {
    withBonds(*this, [](CharacterBonds& b, PlayerController& pc) { b.cloneToRespawn(pc); });
}

void PlayerController::startrpccontroller() {
    withBonds(*this, [](CharacterBonds& b, PlayerController& pc) { b.handOverToAsker(pc); });
}

void PlayerController::Paishoustart() {
    gesture(*this, CharacterBonds::Gesture::Pat);
}

void PlayerController::WoshouStart() {
    gesture(*this, CharacterBonds::Gesture::Handshake);
}

void PlayerController::YongbaoStart() {
    gesture(*this, CharacterBonds::Gesture::Hug);
}

void PlayerController::KissStart() {
    gesture(*this, CharacterBonds::Gesture::Kiss);
}

void PlayerController::Dongzuo(int Dongzuo_Select_ID) {
    if (auto* bonds = gameObject().getComponent<CharacterBonds>())
        bonds->playGesture(*this, Dongzuo_Select_ID);
}

}  // namespace hh
