/*
 * Runs a state machine whose states each name a clip. awake() parses the text specs into clipOf_
 * and transitions_ and enters the default state; after that each advance() first tests the
 * transitions against ints_, then moves time_ and samples the current state's clip. A parameter
 * that was never set reads as 0, which is also false.
 */
#include "Animator.h"

#include <charconv>

#include "AnimationLibrary.h"
#include "platform/core/GameObject.h"

namespace hh {

int Animator::getInteger(std::string_view name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

void Animator::play(std::string_view state, float normalizedTime) {
    auto it = clipOf_.find(state);
    if (it == clipOf_.end()) {
        world().log().warning("动画状态不存在: " + std::string(state) + " on " +
                              gameObject().name());
        return;
    }
    current_ = std::string(state);
    const AnimationClip* clip = world().service<AnimationLibrary>().clip(it->second);
    // normalizedTime is a share of the clip: 0.5 of a 2 second clip starts at 1 second. A state
    // whose clip is not loaded is still entered, at time 0.
    time_ = clip ? normalizedTime * clip->length : 0;
}

bool Animator::holds(const Transition& t) const {
    if (t.from != "*" && t.from != current_) return false;
    // Without this a transition from "*" would re-enter its own target and restart the clip each
    // frame while its condition holds.
    if (t.to == current_) return false;
    int v = getInteger(t.param);
    if (t.op == "==") return v == t.value;
    if (t.op == "!=") return v != t.value;
    if (t.op == ">") return v > t.value;
    if (t.op == "<") return v < t.value;
    if (t.op == "!") return v == 0;
    return v != 0;
}

void Animator::advance(float dt) {
    // List order is priority: the first transition that holds wins, and at most one is taken per
    // call.
    for (const Transition& t : transitions_) {
        if (holds(t)) {
            play(t.to);
            break;
        }
    }
    auto it = clipOf_.find(current_);
    if (it == clipOf_.end()) return;
    const AnimationClip* clip = world().service<AnimationLibrary>().clip(it->second);
    if (!clip) return;
    // time_ is kept unwrapped, and stateTime() returns it so; only the sampling below folds it
    // into the clip.
    time_ += dt * speed_;
    clip->sample(gameObject(), wrapTime(clip->wrap, time_, clip->length));
}

void Animator::parse() {
    clipOf_.clear();
    for (auto& s : stateSpecs_) {
        size_t colon = s.find(':');
        std::string name = s.substr(0, colon);
        clipOf_[name] = colon == std::string::npos ? name : s.substr(colon + 1);
    }
    transitions_.clear();
    for (auto& s : transitionSpecs_) {
        // "idle->run:speed>2" has its arrow at 4 and its colon at 9, so the target is the 3
        // characters from 6, "run".
        size_t arrow = s.find("->"), colon = s.find(':');
        if (arrow == std::string::npos || colon == std::string::npos || colon < arrow) {
            world().log().warning("Animator: bad transition " + s);
            continue;
        }
        Transition t;
        t.from = s.substr(0, arrow);
        t.to = s.substr(arrow + 2, colon - arrow - 2);
        std::string cond = s.substr(colon + 1);
        if (!cond.empty() && cond[0] == '!') {
            t.op = "!";
            t.param = cond.substr(1);
        } else {
            size_t p = cond.find_first_of("=!<>");
            t.param = cond.substr(0, p);
            if (p != std::string::npos) {
                // == and != take two characters, > and < one. "p>=2" leaves "=2" as the number and
                // is refused below, since the whole rest must parse.
                t.op = cond.substr(p, cond[p] == '=' || cond[p] == '!' ? 2 : 1);
                std::string num = cond.substr(p + t.op.size());
                auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), t.value);
                if (ec != std::errc() || end != num.data() + num.size()) {
                    world().log().warning("Animator: bad condition " + cond);
                    continue;
                }
            }
        }
        transitions_.push_back(std::move(t));
    }
}

void Animator::awake() {
    // play() looks states up in clipOf_, so parsing comes first.
    parse();
    if (current_.empty() && !defaultState_.empty()) play(defaultState_);
}

void Animator::onEnable() {
    world().service<AnimationLibrary>().enroll(*this);
}

void Animator::onDisable() {
    world().service<AnimationLibrary>().withdraw(*this);
}

void Animator::visitFields(FieldVisitor& v) {
    v.field("states", stateSpecs_);
    v.field("transitions", transitionSpecs_);
    v.field("defaultState", defaultState_);
    v.field("speed", speed_);
}

}  // namespace hh
