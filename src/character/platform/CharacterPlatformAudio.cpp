// The character's sounds: its own source, the hammer's source (the walking loop) and those of
// its parts (the splash, the fire).
#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "platform/audio/AudioSource.h"

namespace hh {
namespace {

// Null for a null object as well as for one without a source, so each caller needs only one check.
AudioSource* sourceOn(GameObject* object) {
    return object ? object->getComponent<AudioSource>() : nullptr;
}

}  // namespace

void CharacterPlatform::playOneShot(const std::string& clip) {
    playOneShotOn(&character_.gameObject(), clip);
}

bool CharacterPlatform::audioPlaying() const {
    AudioSource* s = sourceOn(&character_.gameObject());
    return s && s->isPlaying();
}

// An empty clip name means that no sound is set, and nothing is played.
void CharacterPlatform::playOneShotOn(GameObject* object, const std::string& clip) {
    if (AudioSource* s = sourceOn(object); s && !clip.empty()) s->playOneShot(clip);
}

// A source that is already playing is left alone, so calling this every frame does not restart its
// clip.
void CharacterPlatform::playAudioOn(GameObject* object) {
    if (AudioSource* s = sourceOn(object); s && !s->isPlaying()) s->play();
}

void CharacterPlatform::stopAudioOn(GameObject* object) {
    if (AudioSource* s = sourceOn(object); s && s->isPlaying()) s->stop();
}

// Unlike playAudioOn this does not check for a running sound: each call sets the clip and calls
// play again. walkLoopPlaying lets a caller ask first. With an empty clip name a running loop
// simply continues.
void CharacterPlatform::startWalkLoop(const std::string& clip) {
    AudioSource* s = sourceOn(character_.audioplayer2.get());
    if (!s || clip.empty()) return;
    s->setClip(clip);
    s->setLoop(true);
    s->play();
}

// Stops the hammer's source whatever clip it holds, and does nothing if it is silent.
void CharacterPlatform::stopWalkLoop() {
    stopAudioOn(character_.audioplayer2.get());
}

bool CharacterPlatform::walkLoopPlaying() const {
    AudioSource* s = sourceOn(character_.audioplayer2.get());
    return s && s->isPlaying();
}

}  // namespace hh
