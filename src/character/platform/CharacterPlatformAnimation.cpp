// The character's animation players (feet, hammer, thorns, splashes).
#include <algorithm>

#include "character/platform/CharacterPlatform.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"

namespace hh {
namespace {

// Accepts null, so the functions below can take an unset object reference without a check of their
// own.
Animation* playerOn(GameObject* object) {
    return object ? object->getComponent<Animation>() : nullptr;
}

// A linear search by exact name, run on each playAnimation call.
bool hasClip(const Animation& a, const std::string& clip) {
    const auto& names = a.clipNames();
    return std::find(names.begin(), names.end(), clip) != names.end();
}

}  // namespace

void CharacterPlatform::playAnimation(GameObject* object, const std::string& clip) {
    // A look without this clip simply does not animate there.
    if (Animation* a = playerOn(object); a && hasClip(*a, clip)) a->play(clip);
}

// Stops whatever clip is playing on the object, as no clip name is given.
void CharacterPlatform::stopAnimation(GameObject* object) {
    if (Animation* a = playerOn(object); a && a->isPlaying()) a->stop();
}

// True for any clip; the overload below asks about one clip by name. Both answer false when the
// object or its player is missing.
bool CharacterPlatform::animationPlaying(GameObject* object) const {
    Animation* a = playerOn(object);
    return a && a->isPlaying();
}

bool CharacterPlatform::animationPlaying(GameObject* object, const std::string& clip) const {
    Animation* a = playerOn(object);
    return a && a->isPlaying(clip);
}

// Goes to an Animator, not the Animation player used above, and passes the state name on without
// checking that it exists.
void CharacterPlatform::playAnimatorState(GameObject* object, const std::string& state) {
    if (auto* animator = object ? object->getComponent<Animator>() : nullptr) animator->play(state);
}

}  // namespace hh
