/*
 * Keeps an object's state and reports to its World: layer changes, activity changes down the
 * subtree, destruction requests and new components. setLayer() and setActive() return early when
 * the value stays the same, so the World hears only of real changes.
 */
#include "GameObject.h"

#include <algorithm>

#include "World.h"

namespace hh {

GameObject::GameObject(World& world, std::string name, uint64_t creationId)
    : world_(world), transform_(*this), name_(std::move(name)), creationId_(creationId) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    layer = std::clamp(layer, 0, 31);
    if (layer == layer_) return;
    layer_ = layer;
    world_.noteLayerChanged();
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void GameObject::refreshActiveInHierarchy() {
    Transform* parent = transform_.parent();
    bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    // An unchanged result ends the walk, since the children's flags depend on this one. Switching
    // off a child under an inactive parent therefore notifies nobody.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    world_.objectActivityChanged(*this, now);
    // Children are visited by index: a hook may re-parent them.
    for (size_t i = 0; i < transform_.children_.size(); ++i)
        transform_.children_[i]->owner_.refreshActiveInHierarchy();
}

void GameObject::destroy() {
    world_.destroy(*this);
}

Component& GameObject::attach(std::unique_ptr<Component> c, unsigned hookBits) {
    Component& ref = *c;
    c->owner_ = this;
    c->hookBits_ = hookBits;
    components_.push_back(std::move(c));
    world_.registerComponent(ref);
    // During world construction the component is only registered here, so activation does not run
    // on a half-built tree.
    if (!world_.constructing() && activeInHierarchy_ && !destroyed_) world_.activateComponent(ref);
    return ref;
}

Component* GameObject::componentByTypeName(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->typeName() == typeName && !c->destroyQueued_) return c.get();
    return nullptr;
}

}  // namespace hh
