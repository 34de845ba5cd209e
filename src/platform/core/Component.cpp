/*
 * Gives components their link to the World and their timed work. The component holds no timers
 * itself: it passes sequences and invocations to the World's scheduler with its own address as the
 * key, and stops or queries them by that key.
 */
#include "Component.h"

#include "GameObject.h"
#include "World.h"

namespace hh {

Component::~Component() = default;

// owner_ is null while the component is being constructed, so constructors must not use this or
// anything else that reaches the World.
Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return owner_->world();
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    // Set before the World is told, so that its handler already sees the new state.
    enabled_ = enabled;
    world().onComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyQueued_ && owner_->activeInHierarchy();
}

SequenceBuilder Component::startSequence() {
    if (!owner_->activeInHierarchy() || destroyQueued_) return {};
    auto s = std::make_shared<TimedSequence>();
    s->owner = this;
    // A weak token shows whether the component still exists without keeping it alive.
    s->ownerLife = life_.weak();
    s->startedAt = world().time().time();
    s->startedFrame = world().time().frameCount();
    world().sequences().add(s);
    return SequenceBuilder(s);
}

void Component::stopAllSequences() {
    world().sequences().stopAll(this);
}

void Component::invoke(const std::string& name, float delaySeconds, std::function<void()> action) {
    if (!owner_->activeInHierarchy() || destroyQueued_) return;
    // Due times are absolute: a delay of 2.5 at time 10 is due at 12.5. The -1 stands in the
    // period's place, and a repeating invocation never has it, because negative periods are raised
    // to 0 there.
    world().sequences().addInvocation(
        {this, life_.weak(), name, world().time().time() + delaySeconds, -1, std::move(action)});
}

void Component::invokeRepeating(const std::string& name, float firstSeconds, float periodSeconds,
                                std::function<void()> action) {
    if (!owner_->activeInHierarchy() || destroyQueued_) return;
    world().sequences().addInvocation({this, life_.weak(), name,
                                       world().time().time() + firstSeconds,
                                       periodSeconds < 0 ? 0 : periodSeconds, std::move(action)});
}

void Component::cancelInvoke(const std::string& name) {
    world().sequences().cancelInvocation(this, name);
}

void Component::cancelAllInvokes() {
    world().sequences().cancelAllInvocations(this);
}

bool Component::isInvoking(const std::string& name) const {
    return world().sequences().isInvoking(this, name);
}

}  // namespace hh
