/*
 * Holds a scene object's state and its component list, and finds components on the object, its
 * ancestors or its descendants. New components go through attach(), which sets their owner and
 * registers them with the World. Lookups skip components queued for destruction. The FieldVisitor
 * templates for references are defined at the end because they need the complete GameObject: they
 * turn component references into objects for the visitor and back again.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Component.h"
#include "Transform.h"

namespace hh {

class World;

// A node of the scene: name, tag, layer, active flag, transform and components. Owned by its
// World; game code keeps Ref<GameObject> across frames.
class GameObject {
  public:
    GameObject(World& world, std::string name, uint64_t creationId);
    ~GameObject();
    // Not copyable: attach() stores this object's address in each component, and transform_ is
    // built from a reference to it.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    // True only if this object and all its ancestors are switched on; read from a cached flag.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Marks the object (and everything below it) for destruction at the next flush point.
    void destroy();
    bool isDestroyQueued() const { return destroyQueued_; }
    // True once its destruction has begun (set before its own hooks run).
    bool isBeingDestroyed() const { return destroyed_; }

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInParent() const;  // this object first, then its ancestors
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;  // this object first
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // Unlike the typed lookups, this also shows components already queued for destruction.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* componentByTypeName(std::string_view typeName) const;

    uint64_t creationId() const { return creationId_; }
    std::weak_ptr<const void> lifeToken() const { return life_.weak(); }

    // The template this object was created from, if any (kept for tools and dumps).
    const std::string& templateName() const { return templateName_; }
    void setTemplateName(std::string n) { templateName_ = std::move(n); }

  private:
    friend class World;
    friend class Transform;

    Component& attach(std::unique_ptr<Component> c, unsigned hookBits);
    void refreshActiveInHierarchy();

    World& world_;
    // Built from *this while the members below are still unconstructed, so its constructor must
    // not read them.
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string templateName_;
    int layer_ = 0;
    bool activeSelf_ = true;
    // Cached from activeSelf_ and the parent's own cached flag; refreshActiveInHierarchy() updates
    // it and passes a change down.
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    bool destroyed_ = false;
    bool surviveSceneLoads_ = false;
    uint64_t creationId_;
    LifeToken life_;
    // Declared last, so components are destroyed first, while the transform, name and life token
    // still exist.
    std::vector<std::unique_ptr<Component>> components_;
};

// The hook bits are worked out here, where T is known; attach() sees only a Component. It returns
// the same object, so the cast back to T is valid.
template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T&>(attach(std::move(c), loopHookBitsOf<T>()));
}

// The dynamic_cast lets T be a base class too. The earliest attached match wins.
template <class T>
T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
    return out;
}

// Activity is not checked, so a component on an inactive ancestor is found as well.
template <class T>
T* GameObject::getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
}

// Depth first, each object before its children. Without includeInactive, an inactive object ends
// the search of its whole branch.
template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* c = getComponent<T>()) return c;
    for (Transform* child : transform_.children())
        if (T* c = child->gameObject().getComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

// Same order and activity rule as getComponentInChildren(), collecting every match.
template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* c : getComponents<T>()) out.push_back(c);
    for (Transform* child : transform_.children())
        for (T* c : child->gameObject().getComponentsInChildren<T>(includeInactive))
            out.push_back(c);
    return out;
}

template <class T>
void FieldVisitor::field(std::string_view name, Ref<T>& ref) {
    GameObject* current = nullptr;
    if (T* t = ref.get()) {
        if constexpr (std::is_same_v<T, GameObject>)
            current = t;
        else
            current = &t->gameObject();
    }
    // The callback holds the reference by address and a visitor may run it later, so the owner of
    // `ref` must stay alive until then. An object without a T gives a null reference.
    objectField(name, current, [&ref](GameObject* o) {
        if constexpr (std::is_same_v<T, GameObject>)
            ref = o;
        else
            ref = o ? o->getComponent<T>() : nullptr;
    });
}

template <class T>
void FieldVisitor::field(std::string_view name, std::vector<Ref<T>>& refs) {
    std::vector<GameObject*> current;
    for (auto& r : refs) {
        T* t = r.get();
        if constexpr (std::is_same_v<T, GameObject>)
            current.push_back(t);
        else
            current.push_back(t ? &t->gameObject() : nullptr);
    }
    // Null entries are kept, so positions match the stored list. The old list is cleared only when
    // the visitor calls back; a visitor that skips the field leaves it alone.
    objectListField(name, current, [&refs](std::vector<GameObject*> objects) {
        refs.clear();
        for (GameObject* o : objects) {
            if constexpr (std::is_same_v<T, GameObject>)
                refs.emplace_back(o);
            else
                refs.emplace_back(o ? o->getComponent<T>() : nullptr);
        }
    });
}

}  // namespace hh
