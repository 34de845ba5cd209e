// The character's sounds. The World has no audio layer yet, so nothing is heard and no source
// reports itself playing; the calls sit where the sounds belong.
#include "CharacterPlatform.h"

namespace hh {

void CharacterPlatform::playOneShot(const std::string&) {}
bool CharacterPlatform::audioPlaying() const {
    return false;
}
void CharacterPlatform::playOneShotOn(GameObject*, const std::string&) {}
void CharacterPlatform::stopAudioOn(GameObject*) {}
void CharacterPlatform::startWalkLoop(const std::string&) {}
void CharacterPlatform::stopWalkLoop() {}
bool CharacterPlatform::walkLoopPlaying() const {
    return false;
}

}  // namespace hh
