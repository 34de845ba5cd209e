/*
 * Collects raw pointer, key and text events and turns them into a state that holds still for a
 * frame. The raw event methods mostly append to a queue or to pending fields, and beginFrame,
 * hooked to the frame start, applies them through applyPointer and applyKey. An event that would
 * hide an earlier one of the same frame stays queued for the next. touches_ and touchSources_
 * share indices, so they must grow and shrink together.
 */
#include "Input.h"

#include <algorithm>

namespace hh {

// The hook captures this, so the destructor has to remove it, and the World must outlive this
// object.
Input::Input(World& world) : world_(world) {
    hook_ = world_.addLoopHook(LoopPhase::FrameStart, [this] { beginFrame(); });
}

Input::~Input() {
    world_.removeLoopHook(hook_);
}

void Input::pointerDown(int64_t source, Vec2 p) {
    queue_.push_back(PointerEvent{PointerEvent::Down, source, p});
}
void Input::pointerMove(int64_t source, Vec2 p) {
    queue_.push_back(PointerEvent{PointerEvent::Move, source, p});
}
void Input::pointerUp(int64_t source, Vec2 p) {
    queue_.push_back(PointerEvent{PointerEvent::Up, source, p});
}
void Input::pointerCancel(int64_t source) {
    queue_.push_back(PointerEvent{PointerEvent::Cancel, source, {}});
}
void Input::mouseMove(Vec2 p) {
    pointerMove(kMouseSource, p);
}
void Input::scroll(float notches) {
    pendingScroll_ += notches;
}
void Input::keyDown(Key key) {
    queue_.push_back(KeyEvent{key, true});
}
void Input::keyUp(Key key) {
    queue_.push_back(KeyEvent{key, false});
}
// Committed text replaces the unfinished composition, which is cleared at once, while the typed
// text waits for beginFrame.
void Input::textInput(std::string utf8) {
    pendingTyped_ += utf8;
    composition_.clear();
}
void Input::textComposition(std::string utf8) {
    composition_ = std::move(utf8);
}

// The pointer leads into touches_, so it holds only until the next beginFrame, which may erase or
// add touches.
const Touch* Input::touchById(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

float Input::axis(std::string_view name) const {
    return name == "Mouse ScrollWheel" ? scroll_ * 0.1f : 0.0f;
}

std::optional<Input::Pinch> Input::pinch() const {
    return pinch_;
}

// With ids 0 and 2 in use this returns 1. A touch that ended this frame still occupies its id.
int Input::allocateFingerId() const {
    for (int id = 0;; ++id)
        if (!touchById(id)) return id;
}

// Returns false when the event must wait for the next frame: a touch that began this frame
// reports Began for a whole frame before it can end, so a quick tap is never lost.
bool Input::applyPointer(const PointerEvent& e) {
    auto it = std::find(touchSources_.begin(), touchSources_.end(), e.source);
    size_t i = static_cast<size_t>(it - touchSources_.begin());
    bool known = it != touchSources_.end();
    // The mouse moves the pointer even with no button down, when it has no touch.
    if (e.source == kMouseSource && e.kind == PointerEvent::Move) pointer_ = e.position;
    switch (e.kind) {
        case PointerEvent::Down:
            // A second press of a source that is still down is dropped; one that just ended
            // starts a new touch next frame.
            if (known)
                return touches_[i].phase != TouchPhase::Ended &&
                       touches_[i].phase != TouchPhase::Canceled;
            touches_.push_back({allocateFingerId(), TouchPhase::Began, e.position, {}});
            touchSources_.push_back(e.source);
            pointer_ = e.position;
            return true;
        case PointerEvent::Move: {
            if (!known) return true;
            Touch& t = touches_[i];
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) return false;
            // Deltas add up over the frame: moves from 10 to 14 and then to 20 leave a delta of
            // 10. A touch that began this frame keeps Began even when it moves.
            t.deltaPosition += e.position - t.position;
            t.position = e.position;
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            if (i == 0) pointer_ = e.position;
            return true;
        }
        case PointerEvent::Up:
        case PointerEvent::Cancel: {
            if (!known) return true;
            Touch& t = touches_[i];
            // Down and Up queued together give Began in the first frame, Ended in the second, and
            // removal in the third.
            if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Ended ||
                t.phase == TouchPhase::Canceled)
                return false;
            // A Cancel carries no real position, so the touch stays where it was last seen.
            if (e.kind == PointerEvent::Up) {
                t.deltaPosition += e.position - t.position;
                t.position = e.position;
            }
            t.phase = e.kind == PointerEvent::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        }
    }
    return true;
}

// Returns false, like applyPointer, when the event must wait. A repeated press of a held key and a
// release of a key not held are consumed without effect.
bool Input::applyKey(const KeyEvent& e) {
    if (e.down) {
        if (keysUp_.count(e.key)) return false;  // released this frame: press again next frame
        if (!keysHeld_.count(e.key)) {
            keysDown_.insert(e.key);
            keysHeld_.insert(e.key);
            keyOrder_.push_back(e.key);
        }
        return true;
    }
    if (keysDown_.count(e.key)) return false;  // pressed this frame: release next frame
    if (keysHeld_.erase(e.key)) keysUp_.insert(e.key);
    return true;
}

void Input::beginFrame() {
    // Read before buttonHeld_ is recomputed, since buttonUp_ below needs last frame's value.
    bool hadHeld = buttonHeld_;
    // Touches that ended are reported for one frame, then their ids are free again.
    for (size_t i = touches_.size(); i-- > 0;) {
        if (touches_[i].phase == TouchPhase::Ended || touches_[i].phase == TouchPhase::Canceled) {
            touches_.erase(touches_.begin() + static_cast<long>(i));
            touchSources_.erase(touchSources_.begin() + static_cast<long>(i));
        }
    }
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    keysDown_.clear();
    keysUp_.clear();
    keyOrder_.clear();

    std::deque<Event> deferred;
    // Once one event of a source or key waits, its later ones wait too, or they would overtake it:
    // in Down, Up, Down the last press must not be handled before the release. Other sources and
    // keys carry on.
    std::set<int64_t> blockedSources;
    std::set<Key> blockedKeys;
    for (Event& ev : queue_) {
        if (auto* p = std::get_if<PointerEvent>(&ev)) {
            if (blockedSources.count(p->source) || !applyPointer(*p)) {
                blockedSources.insert(p->source);
                deferred.push_back(ev);
            }
        } else {
            auto& k = std::get<KeyEvent>(ev);
            if (blockedKeys.count(k.key) || !applyKey(k)) {
                blockedKeys.insert(k.key);
                deferred.push_back(ev);
            }
        }
    }
    queue_ = std::move(deferred);

    scroll_ = pendingScroll_;
    pendingScroll_ = 0;
    typed_ = std::move(pendingTyped_);
    // A moved-from string has an unspecified value, so it is cleared explicitly.
    pendingTyped_.clear();
    editKeys_ = std::move(pendingEditKeys_);
    pendingEditKeys_.clear();

    buttonDown_ = std::any_of(touches_.begin(), touches_.end(),
                              [](const Touch& t) { return t.phase == TouchPhase::Began; });
    buttonHeld_ = std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) {
        return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
    // Lifting one of two fingers does not count as a release; the last held touch has to end.
    buttonUp_ = hadHeld && !buttonHeld_;

    pinch_.reset();
    // Taking each delta off its position gives the previous frame's distance: touches at x = 100
    // and 300 with deltas -10 and +10 are now 200 apart and were 180. With any other number of
    // touches there is no pinch.
    if (touches_.size() == 2) {
        Vec2 a = touches_[0].position, b = touches_[1].position;
        pinch_ = Pinch{Vec2::distance(a, b), Vec2::distance(a - touches_[0].deltaPosition,
                                                            b - touches_[1].deltaPosition)};
    }
}

}  // namespace hh
