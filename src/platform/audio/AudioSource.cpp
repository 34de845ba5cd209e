/*
 * Tracks one main voice and overlapping one-shots for a game object. Whether a sound is still
 * playing is judged by the AudioSystem's clock against an end time worked out at the start, not by
 * asking the output, so it works the same with no output. The source is enrolled from awake() to
 * onDestroy(), and expire() drops voices whose time is up.
 */
#include "AudioSource.h"

#include <algorithm>
#include <limits>

#include "AudioSystem.h"
#include "platform/core/World.h"

namespace hh {

namespace {
constexpr double kForever = std::numeric_limits<double>::infinity();
}

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    applyVolume(world().service<AudioSystem>().muted() ? 0.0f : 1.0f);
}

// factor is 0 when muted and 1 otherwise. volume_ itself is left alone, so unmuting restores it. A
// one-shot of scale 0.5 at volume 0.5 plays at 0.25.
void AudioSource::applyVolume(float factor) {
    AudioOutput* out = world().service<AudioSystem>().output();
    if (!out) return;
    if (mainPlaying_) out->setVolume(main_.id, volume_ * factor);
    for (auto& v : shots_) out->setVolume(v.id, volume_ * v.scale * factor);
}

void AudioSource::play() {
    auto& audio = world().service<AudioSystem>();
    const AudioClip* c = audio.clip(clip_);
    if (!c) {
        world().log().warning("没有音频: " + clip_);
        return;
    }
    // Playing again restarts the clip, as sources do.
    if (mainPlaying_ && audio.output()) audio.output()->stop(main_.id);
    // The end is fixed here, so a later setLoop() or setClip() counts only from the next play().
    main_.until = loop_ ? kForever : audio.now() + c->length;
    // A muted clip still starts, at volume 0, so that unmuting can bring it in midway.
    main_.id = audio.output() ? audio.output()->play(clip_, loop_, audio.muted() ? 0 : volume_) : 0;
    mainPlaying_ = true;
}

void AudioSource::playOneShot(std::string_view name, float volumeScale) {
    auto& audio = world().service<AudioSystem>();
    const AudioClip* c = audio.clip(name);
    if (!c) {
        world().log().warning("没有音频: " + std::string(name));
        return;
    }
    Voice v;
    v.until = audio.now() + c->length;
    v.scale = volumeScale;
    v.id = audio.output()
               ? audio.output()->play(c->name, false, audio.muted() ? 0 : volume_ * volumeScale)
               : 0;
    shots_.push_back(v);
}

void AudioSource::stop() {
    AudioOutput* out = world().service<AudioSystem>().output();
    if (out) {
        if (mainPlaying_) out->stop(main_.id);
        for (auto& v : shots_) out->stop(v.id);
    }
    mainPlaying_ = false;
    shots_.clear();
}

bool AudioSource::isPlaying() const {
    return mainPlaying_ || !shots_.empty();
}

void AudioSource::expire(double now) {
    // A loop's end is infinity, which the clock never reaches.
    if (mainPlaying_ && now >= main_.until) mainPlaying_ = false;
    std::erase_if(shots_, [now](const Voice& v) { return now >= v.until; });
}

void AudioSource::awake() {
    world().service<AudioSystem>().enroll(*this);
}

void AudioSource::start() {
    if (playOnAwake_ && !clip_.empty()) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    world().service<AudioSystem>().withdraw(*this);
}

void AudioSource::visitFields(FieldVisitor& v) {
    v.field("clip", clip_);
    v.field("loop", loop_);
    v.field("playOnAwake", playOnAwake_);
    v.field("volume", volume_);
}

}  // namespace hh
