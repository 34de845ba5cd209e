/*
 * Lets one button join the steered body to another player's or part it again. The component sits
 * on the button's own object: start() listens to its clicks, a click runs toggleMerge() on
 * whichever body is steered at that moment, and onDestroy() takes the listener off.
 */
#include "MergeButton.h"

#include "character/model/PlayerController.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Button.h"
#include "room/board/UIManager.h"

namespace hh {

void MergeButton::visitFields(FieldVisitor& v) {
    v.field("mergeReach", mergeReach);
}

PlayerController* MergeButton::steered() const {
    UIManager* board = UIManager::Instance(world());
    if (!board) return nullptr;
    for (PlayerController* pc : {board->FirstPlayer.get(), board->SecondPlayer.get()})
        if (pc && pc->Is_Actived && pc->gameObject().activeInHierarchy()) return pc;
    return nullptr;
}

void MergeButton::toggleMerge() {
    PlayerController* me = steered();
    UIManager* board = UIManager::Instance(world());
    if (!me || !board || !me->Moveable) return;
    if (me->hetizhong) {
        me->clearrela();
        return;
    }
    PlayerController* nearest = nullptr;
    // Distances are compared squared: with a reach of 2.5 the bound is 6.25, so a body 2 across
    // and 1 up (5) counts and one 2 across and 2 up (8) does not.
    float best = mergeReach * mergeReach;
    Vec2 at = me->transform().position().xy();
    for (auto& ref : board->AllPlayers) {
        PlayerController* other = ref.get();
        if (!other || other->My_UserID == me->My_UserID || other->isblocked ||
            !other->gameObject().activeInHierarchy() || other->My_Character != Player_Status::Alive)
            continue;
        Vec2 d = other->transform().position().xy() - at;
        float distance = d.x * d.x + d.y * d.y;
        // best shrinks to each closer body, so the loop ends with the nearest; of two equally
        // near, the later in AllPlayers wins.
        if (distance <= best) {
            best = distance;
            nearest = other;
        }
    }
    auto* body = nearest ? nearest->gameObject().getComponent<Rigidbody2D>() : nullptr;
    if (body) me->MyHetistart(nearest->My_UserID, nearest->IsBenti, body);
}

void MergeButton::start() {
    auto* button = gameObject().getComponent<Button>();
    if (!button) return;
    button_ = button;
    click_ = button->onClick.addListener([this](auto&&...) { toggleMerge(); });
}

void MergeButton::onDestroy() {
    if (Button* button = button_.get()) button->onClick.removeListener(click_);
}

}  // namespace hh
