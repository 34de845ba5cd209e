/*
 * Moves hook anchors off an object and back to their characters' groups, optionally telling those
 * characters to let go.
 */
#include "archor.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/net/world/NetworkView.h"

namespace hh {

void archor::visitFields(FieldVisitor& v) {
    v.field("Mycharacter", Mycharacter);
}

void archor::handBackAnchors(GameObject& object) {
    // Collected first, because re-parenting changes the child list being walked.
    std::vector<Transform*> anchors;
    for (Transform* child : object.transform().children())
        if (child->gameObject().name() == "Archor") anchors.push_back(child);
    for (Transform* anchor : anchors) {
        auto* mark = anchor->gameObject().getComponent<archor>();
        GameObject* owner = mark ? mark->Mycharacter.get() : nullptr;
        Transform* home = owner ? owner->transform().parent() : nullptr;
        // An anchor whose character is unknown gets a null parent, so it still leaves the object.
        anchor->setParent(home, true);
    }
}

void archor::releaseHooks(GameObject& object) {
    // The characters are gathered before the hand-back, since afterwards the anchors are no longer
    // children of the object.
    std::vector<GameObject*> holders;
    for (Transform* child : object.transform().children())
        if (child->gameObject().name() == "Archor")
            if (auto* mark = child->gameObject().getComponent<archor>(); mark && mark->Mycharacter)
                holders.push_back(mark->Mycharacter.get());
    handBackAnchors(object);
    for (GameObject* character : holders)
        if (auto* view = character->getComponent<NetworkView>())
            view->rpc("LostToy", net::RpcTarget::AllBuffered);
}

}  // namespace hh
