/*
 * Plays one named clip at a time on a game object. play() picks the clip, advance() moves its
 * state time by the frame time and writes the pose, and states_ holds a time and a speed per clip
 * name. The clips themselves live in the world's AnimationLibrary and are looked up by name when
 * needed, so only names are stored here. The library samples this component between onEnable() and
 * onDisable().
 */
#include "Animation.h"

#include <algorithm>

#include "AnimationLibrary.h"
#include "platform/core/GameObject.h"

namespace hh {

const AnimationClip* Animation::find(std::string_view name) const {
    return world().service<AnimationLibrary>().clip(name);
}

bool Animation::knows(std::string_view name) const {
    return std::find(clips_.begin(), clips_.end(), name) != clips_.end() && find(name);
}

void Animation::addClip(std::string name) {
    if (std::find(clips_.begin(), clips_.end(), name) == clips_.end())
        clips_.push_back(std::move(name));
}

bool Animation::play(std::string_view name) {
    if (!knows(name)) {
        if (std::find(reportedMissing_.begin(), reportedMissing_.end(), name) ==
            reportedMissing_.end()) {
            reportedMissing_.emplace_back(name);
            world().log().warning("动画不存在: " + std::string(name) + " on " +
                                  gameObject().name());
        }
        return false;
    }
    // A clip already playing goes on from where it is, so asking for it every frame does not
    // restart it.
    if (playing_ && current_ == name) return true;
    // Only the outgoing clip is rewound. The new one starts at its stored time, so a setTime()
    // made before play() counts.
    if (playing_ && current_ != name) states_[current_].time = 0;
    current_ = std::string(name);
    playing_ = true;
    return true;
}

bool Animation::play() {
    return play(defaultClip_.empty() && !clips_.empty() ? clips_.front() : defaultClip_);
}

void Animation::stop() {
    if (playing_) states_[current_].time = 0;
    playing_ = false;
}

void Animation::stop(std::string_view name) {
    if (playing_ && current_ == name)
        stop();
    else if (auto it = states_.find(name); it != states_.end())
        it->second.time = 0;
}

void Animation::rewind() {
    for (auto& [n, s] : states_) s.time = 0;
}

float Animation::time(std::string_view name) const {
    auto it = states_.find(name);
    return it == states_.end() ? 0 : it->second.time;
}

void Animation::setTime(std::string_view name, float seconds) {
    states_[std::string(name)].time = seconds;
}

float Animation::speed(std::string_view name) const {
    auto it = states_.find(name);
    return it == states_.end() ? 1 : it->second.speed;
}

void Animation::setSpeed(std::string_view name, float speed) {
    states_[std::string(name)].speed = speed;
}

float Animation::length(std::string_view name) const {
    const AnimationClip* c = find(name);
    return c ? c->length : 0;
}

void Animation::advance(float dt) {
    if (!playing_) return;
    const AnimationClip* clip = find(current_);
    if (!clip) {
        playing_ = false;
        return;
    }
    State& s = states_[current_];
    s.time += dt * s.speed;
    // A negative speed can run a Once clip backwards, so passing below 0 ends it too. The pose is
    // written before the rewind: with length 1 and time 1.2 the clip is sampled at 1, then its
    // time returns to 0.
    bool ends = clip->wrap == WrapMode::Once && (s.time >= clip->length || s.time < 0);
    clip->sample(gameObject(), wrapTime(clip->wrap, s.time, clip->length));
    if (ends) {
        playing_ = false;
        s.time = 0;
    }
}

void Animation::onEnable() {
    world().service<AnimationLibrary>().enroll(*this);
}

void Animation::onDisable() {
    world().service<AnimationLibrary>().withdraw(*this);
}

void Animation::start() {
    if (playAutomatically_) play();
}

void Animation::visitFields(FieldVisitor& v) {
    v.field("clips", clips_);
    v.field("clip", defaultClip_);
    v.field("playAutomatically", playAutomatically_);
    // The default clip has to be in clips_, or knows() would refuse to play it.
    if (!defaultClip_.empty()) addClip(defaultClip_);
}

}  // namespace hh
