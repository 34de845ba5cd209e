#include "archor.h"

#include <vector>

#include "character/model/PlayerController.h"
#include "platform/core/GameObject.h"

namespace hh {

void archor::visitFields(FieldVisitor& v) {
    v.field("Mycharacter", Mycharacter);
}

void archor::handBackAnchors(GameObject& object) {
    std::vector<Transform*> anchors;
    for (Transform* child : object.transform().children())
        if (child->gameObject().name() == "Archor") anchors.push_back(child);
    for (Transform* anchor : anchors) {
        auto* mark = anchor->gameObject().getComponent<archor>();
        PlayerController* owner = mark ? mark->Mycharacter.get() : nullptr;
        Transform* home = owner ? owner->transform().parent() : nullptr;
        anchor->setParent(home, true);
    }
}

}  // namespace hh
