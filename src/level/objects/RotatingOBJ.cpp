#include "RotatingOBJ.h"

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "room/board/UIManager.h"

namespace hh {

void RotatingOBJ::visitFields(FieldVisitor& v) {
    v.field("mystarttime", mystarttime);
    v.field("timelength", timelength);
}

void RotatingOBJ::start() {
    if (UIManager* board = UIManager::Instance(world())) board->RotatingOBJ.emplace_back(this);
    if (auto* loop = gameObject().getComponent<Animation>(); loop && !loop->isPlaying())
        loop->play();
}

Collider2D* RotatingOBJ::part(const std::string& name) const {
    for (Collider2D* c : gameObject().getComponentsInChildren<Collider2D>(true))
        if (&c->gameObject() != &gameObject() && c->gameObject().name() == name) return c;
    return nullptr;
}

}  // namespace hh
