#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "FieldVisitor.h"
#include "Ref.h"

namespace hh {

class GameObject;
class Transform;
class World;
class Collider2D;
struct Collision2D;
class SequenceBuilder;

// Which loop hooks a component class overrides; worked out at compile time so that the per-step
// loops visit only components that have work there.
enum LoopHookBits : unsigned {
    kHookFixedStep = 1,
    kHookFrameStep = 2,
    kHookAfterFrame = 4,
    kHookPhysicsEvents = 8,  // any of the trigger and contact callbacks
};

// Base of every behaviour attached to a game object. Hooks run on the World's main thread, in
// component creation order.
class Component {
  public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Whether the class has trigger or contact callbacks; the physics calls only those.
    bool hearsPhysicsEvents() const { return hookBits_ & kHookPhysicsEvents; }

    // The class name used in content files and state dumps.
    virtual std::string_view typeName() const = 0;
    virtual void visitFields(FieldVisitor&) {}

    // Lifecycle.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedStep() {}
    virtual void frameStep() {}
    virtual void afterFrame() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}

    // Physics events, delivered after each physics step.
    virtual void onTriggerEnter(Collider2D& /*other*/) {}
    virtual void onTriggerStay(Collider2D& /*other*/) {}
    virtual void onTriggerExit(Collider2D& /*other*/) {}
    virtual void onCollisionEnter(const Collision2D& /*collision*/) {}

    // Timed sequences: wait scaled seconds or frames, then act. Refused (an empty builder) while
    // the object is inactive; all stop when it is deactivated or destroyed.
    SequenceBuilder startSequence();
    void stopAllSequences();

    // Named invocations, cancelled by name separately from sequences.
    void invoke(const std::string& name, float delaySeconds, std::function<void()> action);
    void invokeRepeating(const std::string& name, float firstSeconds, float periodSeconds,
                         std::function<void()> action);
    void cancelInvoke(const std::string& name);
    void cancelAllInvokes();
    bool isInvoking(const std::string& name) const;

    std::weak_ptr<const void> lifeToken() const { return life_.weak(); }
    uint64_t creationId() const { return creationId_; }

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class World;

    GameObject* owner_ = nullptr;
    LifeToken life_;
    uint64_t creationId_ = 0;
    unsigned hookBits_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableCalled_ = false;  // onEnable ran and onDisable has not yet
    bool destroyQueued_ = false;
};

template <class T>
constexpr unsigned loopHookBitsOf() {
    unsigned bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::fixedStep), decltype(&Component::fixedStep)>)
        bits |= kHookFixedStep;
    if constexpr (!std::is_same_v<decltype(&T::frameStep), decltype(&Component::frameStep)>)
        bits |= kHookFrameStep;
    if constexpr (!std::is_same_v<decltype(&T::afterFrame), decltype(&Component::afterFrame)>)
        bits |= kHookAfterFrame;
    if constexpr (
        !std::is_same_v<decltype(&T::onTriggerEnter), decltype(&Component::onTriggerEnter)> ||
        !std::is_same_v<decltype(&T::onTriggerStay), decltype(&Component::onTriggerStay)> ||
        !std::is_same_v<decltype(&T::onTriggerExit), decltype(&Component::onTriggerExit)> ||
        !std::is_same_v<decltype(&T::onCollisionEnter), decltype(&Component::onCollisionEnter)>)
        bits |= kHookPhysicsEvents;
    return bits;
}

// Declares the content-file class name of a component class.
#define HH_COMPONENT(ClassName)                               \
  public:                                                     \
    static constexpr std::string_view kTypeName = #ClassName; \
    std::string_view typeName() const override {              \
        return kTypeName;                                     \
    }

}  // namespace hh
