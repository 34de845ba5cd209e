#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "Key.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace hh {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;       // pixels, origin at the bottom-left
    Vec2 deltaPosition;  // since the previous frame
};

// One World's input, frozen per frame: the touch stream (fingers and the mouse's primary button
// alike), the primary button, the pointer, the scroll wheel, keys and typed text. Raw events
// come from the window backend or from tests and take effect at the next frame start, so game
// code sees one consistent picture for a whole frame.
class Input : public WorldService {
  public:
    // The source id under which mouse presses enter the touch stream.
    static constexpr int64_t kMouseSource = -1;

    explicit Input(World& world);
    ~Input() override;

    // Raw events. Sources are the backend's finger ids; the game sees small finger ids instead
    // (lowest free first), like phones report them.
    void pointerDown(int64_t source, Vec2 position);
    void pointerMove(int64_t source, Vec2 position);
    void pointerUp(int64_t source, Vec2 position);
    void pointerCancel(int64_t source);
    void mouseMove(Vec2 position);
    void scroll(float notches);
    void keyDown(Key key);
    void keyUp(Key key);
    void textInput(std::string utf8);
    void textComposition(std::string utf8);  // the IME's unfinished text
    // Editing keys for text fields, auto-repeat included (Backspace, Delete, Enter).
    void editKey(Key key) { pendingEditKeys_.push_back(key); }

    // Frame state.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    std::span<const Touch> touches() const { return touches_; }
    const Touch* touchById(int fingerId) const;
    // The primary button: any touch, the mouse's left button included.
    bool getMouseButtonDown(int button = 0) const { return button == 0 && buttonDown_; }
    bool getMouseButton(int button = 0) const { return button == 0 && buttonHeld_; }
    bool getMouseButtonUp(int button = 0) const { return button == 0 && buttonUp_; }
    Vec2 mousePosition() const { return pointer_; }
    // "Mouse ScrollWheel": a tenth per notch this frame, as the game's zoom was tuned for.
    float axis(std::string_view name) const;
    bool getKeyDown(Key k) const { return keysDown_.count(k) != 0; }
    bool getKey(Key k) const { return keysHeld_.count(k) != 0; }
    bool getKeyUp(Key k) const { return keysUp_.count(k) != 0; }
    const std::string& typedText() const { return typed_; }
    const std::string& composition() const { return composition_; }
    const std::vector<Key>& editKeys() const { return editKeys_; }
    const std::vector<Key>& keysPressedInOrder() const { return keyOrder_; }

    // Two fingers: their distance now and at the previous frame.
    struct Pinch {
        float distance = 0, previousDistance = 0;
    };
    std::optional<Pinch> pinch() const;

    // Set by the interface while a text field has focus; the backend turns on text input.
    void setTextInputWanted(bool on) { textInputWanted_ = on; }
    bool textInputWanted() const { return textInputWanted_; }

    // Applies the queued events; runs at every frame start (tests may call it directly).
    void beginFrame();

  private:
    struct PointerEvent {
        enum Kind { Down, Move, Up, Cancel } kind;
        int64_t source;
        Vec2 position;
    };
    struct KeyEvent {
        Key key;
        bool down;
    };
    using Event = std::variant<PointerEvent, KeyEvent>;

    int allocateFingerId() const;
    bool applyPointer(const PointerEvent& e);
    bool applyKey(const KeyEvent& e);

    World& world_;
    World::HookId hook_ = 0;
    std::deque<Event> queue_;
    std::vector<Touch> touches_;
    std::vector<int64_t> touchSources_;  // parallel to touches_
    Vec2 pointer_;
    float scroll_ = 0, pendingScroll_ = 0;
    bool buttonDown_ = false, buttonHeld_ = false, buttonUp_ = false;
    std::set<Key> keysDown_, keysHeld_, keysUp_;
    std::vector<Key> keyOrder_;
    std::string typed_, pendingTyped_, composition_;
    std::vector<Key> editKeys_, pendingEditKeys_;
    std::optional<Pinch> pinch_;
    bool textInputWanted_ = false;
};

}  // namespace hh
