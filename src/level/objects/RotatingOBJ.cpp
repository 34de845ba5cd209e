/*
 * Keeps a looping animation at the same phase for all players. The host stamps a room property
 * when the object is enabled, and UpdateFire() turns the time elapsed since that stamp into a
 * position in the clip, on enabling, at intervals and after a pause event.
 */
#include "RotatingOBJ.h"

#include <cmath>

#include "RoomState.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "room/board/UIManager.h"

namespace hh {

void RotatingOBJ::visitFields(FieldVisitor& v) {
    v.field("mystarttime", mystarttime);
    v.field("myani", myani);
    v.field("timelength", timelength);
}

void RotatingOBJ::start() {
    if (UIManager* board = UIManager::Instance(world())) board->addRotatingObject(this);
}

void RotatingOBJ::onEnable() {
    myani = gameObject().getComponent<Animation>();
    if (roomstate::inRoom(world()) && roomstate::isMasterClient(world())) {
        // Enabling the object again on the host writes a new stamp, so the shared phase starts
        // over.
        roomstate::stampNow(world(), startKey());
        if (Animation* loop = myani.get()) loop->play();
    } else if (Animation* loop = myani.get(); loop && !loop->isPlaying()) {
        // Until a phase is known the loop runs from the scene's pose.
        loop->play();
    }
    // A timelength of zero or less falls back to 10 seconds.
    float period = static_cast<float>(timelength > 0 ? timelength : 10);
    UpdateFire();
    invokeRepeating("UpdateFire", period, period, [this] { UpdateFire(); });
}

void RotatingOBJ::onApplicationPause(bool) {
    // Runs on pausing and on resuming alike, since the flag is ignored.
    invoke("UpdateFirePaused", 0.1f, [this] { UpdateFire(); });
}

void RotatingOBJ::UpdateFire() {
    std::optional<int32_t> elapsed = roomstate::elapsedSince(world(), startKey());
    Animation* loop = myani.get();
    if (!elapsed || !loop) return;
    std::string clip = loop->defaultClip();
    if (clip.empty() && !loop->clipNames().empty()) clip = loop->clipNames().front();
    float lengthMs = loop->length(clip) * 1000;
    // Also keeps fmod from dividing by zero, which would give NaN.
    if (lengthMs <= 0) return;
    // With a 4000 ms clip, 10500 ms elapsed gives 2500, so the clip is set to 2.5 s. A wrapped
    // elapsed time of -500 gives -500, which the next step turns into 3500.
    float phaseMs = std::fmod(static_cast<float>(*elapsed), lengthMs);
    if (phaseMs < 0) phaseMs += lengthMs;
    mystarttime = phaseMs / 1000;
    loop->setTime(clip, mystarttime);
    loop->play();
}

std::string RotatingOBJ::startKey() const {
    return "StartTime" + gameObject().name();
}

Collider2D* RotatingOBJ::part(const std::string& name) const {
    // Colliders on the object itself are skipped, even when the name matches.
    for (Collider2D* c : gameObject().getComponentsInChildren<Collider2D>(true))
        if (&c->gameObject() != &gameObject() && c->gameObject().name() == name) return c;
    return nullptr;
}

}  // namespace hh
