/*
 * Turns each frame's input into calls on widgets. process() hands touches to the pointer methods
 * by phase, then applies the wheel, then typed text and editing keys. pointerDown() hit-tests the
 * point and records a Press for the finger; later moves and the release go to that recorded target
 * or list, not to whatever lies under the finger by then. Targets are kept as Refs and fetched
 * again before use, since a widget may go away while it is held.
 */
#include "EventSystem.h"

#include <algorithm>
#include <functional>

#include "Canvas.h"
#include "InputField.h"
#include "RawImage.h"
#include "RectTransform.h"
#include "ScrollList.h"
#include "Selectable.h"
#include "UiImage.h"
#include "UiText.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

namespace hh {

EventSystem::EventSystem(World& world) : world_(world) {
    world_.service<Input>();  // its frame-start hook runs first
    hook_ = world_.addLoopHook(LoopPhase::FrameStart, [this] { process(); });
}

EventSystem::~EventSystem() {
    // The hook's lambda captures this, so it must not outlive the object.
    world_.removeLoopHook(hook_);
}

namespace {

// Images and texts count only when flagged as raycast targets; a RawImage has no such flag, so an
// enabled one is enough.
bool catchesTouches(const GameObject& o) {
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* img = dynamic_cast<UiImage*>(c.get()); img && img->raycastTarget()) return true;
        if (auto* t = dynamic_cast<UiText*>(c.get()); t && t->raycastTarget()) return true;
        if (dynamic_cast<RawImage*>(c.get())) return true;
    }
    return false;
}

// Depth first, last drawn (topmost) first.
GameObject* topmostIn(GameObject& o, Vec2 p, Vec2 screen) {
    // An inactive object rules out its whole subtree.
    if (!o.activeInHierarchy()) return nullptr;
    auto& kids = o.transform().children();
    // Later siblings are drawn over earlier ones, so the walk runs backwards, and children are
    // tried before the object itself.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (GameObject* hit = topmostIn((*it)->gameObject(), p, screen)) return hit;
    if (!catchesTouches(o)) return nullptr;
    auto placed = placeUi(o, screen);
    return placed && placed->contains(p) ? &o : nullptr;
}

}  // namespace

// Screen canvases come before world ones, then the higher sorting order wins. The sort is stable,
// so canvases that tie keep the order in which findAll() gave them.
std::vector<Canvas*> EventSystem::canvasesTopFirst() const {
    auto canvases = world_.findAll<Canvas>();
    std::erase_if(canvases, [](Canvas* c) { return !c->enabled(); });
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
        if (a->mode() != b->mode()) return a->mode() == Canvas::Mode::Screen;
        return a->sortingOrder() > b->sortingOrder();
    });
    return canvases;
}

GameObject* EventSystem::raycast(Vec2 p) const {
    Vec2 screen = world_.service<Screen>().size();
    for (Canvas* c : canvasesTopFirst())
        if (GameObject* hit = topmostIn(c->gameObject(), p, screen)) return hit;
    return nullptr;
}

// A finger id without a current touch gives false.
bool EventSystem::isPointerOverUI(int fingerId) const {
    const Touch* t = world_.service<Input>().touchById(fingerId);
    return t && isPointerOverUI(t->position);
}

// Climbs from the graphic that was hit to the nearest enabled Selectable, so touching a label
// inside a button presses the button. A non-interactable widget is returned as well; the caller
// decides what to do with it.
Selectable* EventSystem::selectableAt(Vec2 p) const {
    for (GameObject* o = raycast(p); o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        for (Selectable* s : o->getComponents<Selectable>())
            if (s->enabled()) return s;
        // Checked after the object's own widgets, so one placed on the canvas object is still
        // found, but the climb goes no further.
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

ScrollList* EventSystem::scrollListAt(Vec2 p) const {
    GameObject* hit = raycast(p);
    return hit ? hit->getComponentInParent<ScrollList>() : nullptr;
}

void EventSystem::pointerDown(int fingerId, Vec2 p) {
    Selectable* s = selectableAt(p);
    // A press anywhere but on the focused field ends its edit before the new press is handled;
    // pressing the field itself keeps the focus.
    if (InputField* f = focused_.get(); f && s != f) f->deactivate();
    Press press;
    press.last = p;
    // Three cases: an interactable widget becomes the target, a non-interactable one swallows the
    // press, and only a press on no widget can drag a list.
    if (s && s->interactable()) {
        press.target = s;
        s->pointerDown(fingerId, p);
    } else if (!s) {
        press.list = scrollListAt(p);
    }
    presses_[fingerId] = press;
}

void EventSystem::pointerMove(int fingerId, Vec2 p) {
    auto it = presses_.find(fingerId);
    if (it == presses_.end()) return;
    if (Selectable* s = it->second.target.get()) s->pointerDrag(fingerId, p);
    // Screen pixels become reference pixels: on a 540-high screen the scale is 0.5, so a 10 pixel
    // drag scrolls by 20. Moving the finger up raises the offset and brings later rows into view.
    if (ScrollList* l = it->second.list.get())
        l->scrollBy((p.y - it->second.last.y) / Canvas::scaleFor(world_.service<Screen>().size()));
    it->second.last = p;
}

void EventSystem::pointerUp(int fingerId, Vec2 p) {
    auto it = presses_.find(fingerId);
    if (it == presses_.end()) return;
    Ref<Selectable> target = it->second.target;
    // The press is forgotten before any widget code runs, so listeners see this finger as already
    // released; the copied Ref keeps the target reachable.
    presses_.erase(it);
    Selectable* s = target.get();
    if (!s) return;
    s->pointerUp(fingerId, p);
    // target.get() is asked again because listeners run by pointerUp() may have destroyed the
    // widget. A click also needs the widget to be still usable and still the one under the finger.
    if (target.get() && s->interactable() && s->isActiveAndEnabled() && selectableAt(p) == s)
        s->click(fingerId);
}

// Lets go of the widget without a click, so a held button does not stay down when the system takes
// the touch away.
void EventSystem::pointerCancel(int fingerId) {
    auto it = presses_.find(fingerId);
    if (it == presses_.end()) return;
    Ref<Selectable> target = it->second.target;
    presses_.erase(it);
    if (Selectable* s = target.get()) s->pointerUp(fingerId, {});
}

void EventSystem::focus(InputField* field) {
    InputField* previous = focused_.get();
    focused_ = field;
    if (previous && previous != field) previous->deactivate();
}

// Touches go first, so a field focused by a release in this frame already receives the text typed
// in it.
void EventSystem::process() {
    Input& input = world_.service<Input>();
    for (const Touch& t : input.touches()) {
        switch (t.phase) {
            case TouchPhase::Began:
                pointerDown(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
                pointerMove(t.fingerId, t.position);
                break;
            case TouchPhase::Ended:
                pointerUp(t.fingerId, t.position);
                break;
            case TouchPhase::Canceled:
                pointerCancel(t.fingerId);
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
    if (float wheel = input.axis("Mouse ScrollWheel"); wheel != 0) {
        // A positive wheel value lowers the offset, back towards the first row: 0.1 scrolls by -60
        // reference pixels.
        if (ScrollList* l = scrollListAt(input.mousePosition())) l->scrollBy(-wheel * 600);
    }
    InputField* f = focused_.get();
    if (f && !f->isActiveAndEnabled()) {
        f->deactivate();
        f = nullptr;
    }
    if (f) {
        if (!input.typedText().empty()) f->type(input.typedText());
        for (Key k : input.editKeys()) {
            // Enter, or a listener reacting to a change, may have ended the edit; the remaining
            // keys are then dropped.
            if (!focused_.get()) break;
            if (k == Key::Backspace) f->backspace();
            if (k == Key::Enter) f->deactivate();
        }
    }
    // Read last, so an edit that began or ended in this frame is already reflected in the request
    // for text input.
    input.setTextInputWanted(focused_.get() != nullptr);
}

}  // namespace hh
