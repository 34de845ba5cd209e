/*
 * Turns fresh touches on the level into personal-info requests. Each frame, touches that have just
 * begun off the UI become world points, colliders there lead to a character, and the board decides
 * whether a panel opens.
 */
#include "CharacterTouch.h"

#include "character/model/PlayerController.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "room/board/UIManager.h"

namespace hh {

PlayerController* CharacterTouch::characterAt(Vec2 screenPoint) {
    Camera* cam = Camera::main(world());
    if (!cam) return nullptr;
    Vec3 at = cam->screenToWorldPoint(Vec3(screenPoint, 0));
    // The collider may sit on a child of the character, so each hit is followed up through its
    // parents until a PlayerController turns up. With overlapping characters the first hit wins.
    for (Collider2D* c : PhysicsWorld::of(world()).overlapPointAll({at.x, at.y}))
        for (Transform* t = &c->transform(); t; t = t->parent())
            if (auto* pc = t->gameObject().getComponent<PlayerController>()) return pc;
    return nullptr;
}

void CharacterTouch::frameStep() {
    auto* input = world().findService<Input>();
    UIManager* board = UIManager::Instance(world());
    if (!input || !board) return;
    auto* events = world().findService<EventSystem>();
    for (const Touch& t : input->touches()) {
        // A finger that stays down or drags does not ask again.
        if (t.phase != TouchPhase::Began) continue;
        if (events && events->isPointerOverUI(t.position)) continue;
        if (PlayerController* pc = characterAt(t.position)) board->PersonalInteract(*pc);
    }
}

}  // namespace hh
