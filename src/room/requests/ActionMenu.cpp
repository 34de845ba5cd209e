/*
 * Connects the level's menu buttons to the body the player steers. start() finds the buttons by
 * name and listens to them, a click looks the steered body up anew, and onDestroy() takes the
 * listeners off. The body is not kept between clicks, so a switch of bodies needs no notice here.
 */
#include "ActionMenu.h"

#include <string>

#include "character/model/PlayerController.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Button.h"
#include "room/board/UIManager.h"

namespace hh {

namespace {
constexpr int kMenuChoices = 14;  // action poses 0-9, gestures 10-13
}

void ActionMenu::visitFields(FieldVisitor& v) {
    v.field("mergeReach", mergeReach);
}

// The first of the pair that is both Is_Actived and active in the scene; null when neither is,
// which the callers take as nothing to do.
PlayerController* ActionMenu::steered() const {
    UIManager* board = UIManager::Instance(world());
    if (!board) return nullptr;
    for (PlayerController* pc : {board->FirstPlayer.get(), board->SecondPlayer.get()})
        if (pc && pc->Is_Actived && pc->gameObject().activeInHierarchy()) return pc;
    return nullptr;
}

void ActionMenu::perform(int dongzuoid) {
    if (PlayerController* pc = steered()) pc->Dongzuo(dongzuoid);
}

void ActionMenu::toggleMerge() {
    PlayerController* me = steered();
    UIManager* board = UIManager::Instance(world());
    if (!me || !board || !me->Moveable) return;
    // A merged body parts before any search, so this works with nobody else in reach.
    if (me->hetizhong) {
        me->clearrela();
        return;
    }
    PlayerController* nearest = nullptr;
    // Squared, to spare the root: 2.5 gives 6.25, and a body 1.5 across and 2 up (2.25 + 4) is
    // just within reach.
    float best = mergeReach * mergeReach;
    Vec2 at = me->transform().position().xy();
    for (auto& ref : board->AllPlayers) {
        PlayerController* other = ref.get();
        if (!other || other->My_UserID == me->My_UserID || other->isblocked ||
            !other->gameObject().activeInHierarchy() || other->My_Character != Player_Status::Alive)
            continue;
        Vec2 d = other->transform().position().xy() - at;
        float distance = d.x * d.x + d.y * d.y;
        if (distance <= best) {
            best = distance;
            nearest = other;
        }
    }
    auto* body = nearest ? nearest->gameObject().getComponent<Rigidbody2D>() : nullptr;
    // If the nearest has no Rigidbody2D nothing happens; the next nearest is not tried.
    if (body) me->MyHetistart(nearest->My_UserID, nearest->IsBenti, body);
}

void ActionMenu::start() {
    auto bind = [this](const std::string& name, std::function<void()> action) {
        Transform* t = transform().findInDescendants(name);
        Button* button = t ? t->gameObject().getComponent<Button>() : nullptr;
        // A button missing from the menu is skipped and the others still bind.
        if (!button) return;
        uint64_t id = button->onClick.addListener([action](auto&&...) { action(); });
        bindings_.push_back({Ref<Button>(button), id});
    };
    for (int i = 0; i < kMenuChoices; ++i)
        bind("Dongzuo" + std::to_string(i), [this, i] { perform(i); });
    bind("Merge", [this] { toggleMerge(); });
}

void ActionMenu::onDestroy() {
    for (Binding& b : bindings_)
        if (Button* button = b.button.get()) button->onClick.removeListener(b.id);
}

}  // namespace hh
