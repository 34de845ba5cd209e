/*
 * Lights up when a collider tagged as fire or torch touches it, and goes dark again after a fixed
 * time. The contact is also stamped under the object's name, and `UpdateFire` works out from the
 * stamp's age whether it should still be lit. That brings the light and its countdown up to date
 * after the object is enabled or the application pauses.
 */
#include "Denglong.h"

#include "FlameParts.h"
#include "level/contacts/CharacterContact.h"
#include "level/objects/RoomState.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimedSequences.h"
#include "platform/physics/CircleCollider2D.h"

namespace hh {

using namespace flameparts;

void Denglong::visitFields(FieldVisitor& v) {
    v.field("light", light);
    v.field("RecoverTime", RecoverTime);
}

Collider2D* Denglong::zone() const {
    return gameObject().getComponent<CircleCollider2D>();
}

bool Denglong::lit() const {
    return shown(light.get());
}

void Denglong::onEnable() {
    UpdateFire();
}

void Denglong::onApplicationPause(bool) {
    invoke("UpdateFire", 0.1f, [this] { UpdateFire(); });
}

void Denglong::onTriggerEnter(Collider2D& other) {
    if (!other.gameObject().compareTag("Fire") && !other.gameObject().compareTag("Huoba")) return;
    Dianliang();
    charactercontact::stampBy(charactercontact::characterOf(other), gameObject().name());
    Firecover(kRecoverSeconds);
}

void Denglong::Dianliang() {
    setShown(light.get(), true);
    // Lit, it cannot be lit a second time until it has gone dark.
    setOn(zone(), false);
}

void Denglong::FireAgain() {
    setShown(light.get(), false);
    setOn(zone(), true);
}

// Stops the running countdown first, so an older one cannot darken the light early.
void Denglong::Firecover(float time) {
    stopAllSequences();
    startSequence().wait(time).then([this] { FireAgain(); });
}

void Denglong::UpdateFire() {
    std::optional<int32_t> elapsed = roomstate::elapsedSince(world(), gameObject().name());
    // Without a stamp the light is left as it is.
    if (!elapsed) return;
    // A stamp a little ahead of this clock counts as just now.
    if (*elapsed < 0) elapsed = 0;
    if (*elapsed < kRecoverMs) {
        Dianliang();
        // The stamp's age is in milliseconds: 2500 takes 2.5 s off the full time.
        RecoverTime = kRecoverSeconds - static_cast<float>(*elapsed) / 1000;
        Firecover(RecoverTime);
    } else if (lit()) {
        stopAllSequences();
        FireAgain();
    }
}

}  // namespace hh
