/*
 * Translates SDL events into calls on Input and, in the other direction, switches SDL's text entry
 * to match what Input wants. Pointer positions are brought from window units or normalised finger
 * units into drawable pixels with y pointing up, so mouse and touch reach Input in one coordinate
 * system. Keys go through a scancode table first, and those it does not know are dropped. Nothing
 * is stored here: the caller passes the current sizes with each event.
 */
#include "SdlInput.h"

#include <SDL.h>

#include <optional>

#include "platform/input/Input.h"

namespace hh {
namespace {

// Scancodes name physical positions, not printed letters, so A and D stay side by side on any
// keyboard layout. An empty result means the key has no meaning here.
std::optional<Key> keyOf(SDL_Scancode s) {
    switch (s) {
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_Q:
            return Key::Q;
        case SDL_SCANCODE_E:
            return Key::E;
        case SDL_SCANCODE_F:
            return Key::F;
        case SDL_SCANCODE_J:
            return Key::J;
        case SDL_SCANCODE_K:
            return Key::K;
        case SDL_SCANCODE_L:
            return Key::L;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_HOME:
            return Key::Home;
        case SDL_SCANCODE_END:
            return Key::End;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_F11:
            return Key::F11;
        default:
            return std::nullopt;
    }
}

}  // namespace

void feedSdlEvent(const SDL_Event& e, Input& input, int windowW, int windowH, int drawW,
                  int drawH) {
    // SDL reports the mouse in window units, which differ from pixels on a high-density display: a
    // window 800 wide with a drawable 1600 wide gives sx = 2. A window size of zero falls back to
    // 1 rather than dividing by it.
    float sx = windowW > 0 ? static_cast<float>(drawW) / windowW : 1;
    float sy = windowH > 0 ? static_cast<float>(drawH) / windowH : 1;
    // Scaling comes before the flip because drawH is already in pixels. With drawH 1200 and sy 2,
    // a mouse y of 100 becomes 1200 - 200 = 1000.
    auto mouse = [&](int x, int y) { return Vec2{x * sx, drawH - y * sy}; };
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // SDL can also report a touch as a made-up mouse event. The finger cases below handle
            // touches, so letting these through would count one touch twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            input.mouseMove(mouse(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            input.pointerDown(Input::kMouseSource, mouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            input.pointerUp(Input::kMouseSource, mouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // The precise value keeps the fractions of a step that trackpads and smooth wheels
            // produce.
            input.scroll(e.wheel.preciseY);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates are normalised with y down.
            Vec2 p{e.tfinger.x * drawW, (1 - e.tfinger.y) * drawH};
            // SDL keeps the same finger id from touch to release, which lets Input follow several
            // fingers at once.
            auto id = static_cast<int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                input.pointerDown(id, p);
            else if (e.type == SDL_FINGERMOTION)
                input.pointerMove(id, p);
            else
                input.pointerUp(id, p);
            break;
        }
        case SDL_KEYDOWN: {
            auto k = keyOf(e.key.keysym.scancode);
            if (!k) break;
            // Editing keys are passed on before the repeat check, so holding Backspace keeps
            // deleting while keyDown sees just the first press.
            if (*k == Key::Backspace || *k == Key::Delete || *k == Key::Enter) input.editKey(*k);
            if (!e.key.repeat) input.keyDown(*k);
            break;
        }
        case SDL_KEYUP:
            if (auto k = keyOf(e.key.keysym.scancode)) input.keyUp(*k);
            break;
        case SDL_TEXTINPUT:
            // Finished text arrives here, while the next case carries what an input method is
            // still composing and may yet change.
            input.textInput(e.text.text);
            break;
        case SDL_TEXTEDITING:
            input.textComposition(e.edit.text);
            break;
        default:
            break;
    }
}

// Comparing with SDL's own state makes this cheap to call repeatedly: SDL is started or stopped
// only when the wish and the state differ.
void syncSdlTextInput(const Input& input) {
    bool on = SDL_IsTextInputActive() == SDL_TRUE;
    if (input.textInputWanted() && !on) SDL_StartTextInput();
    if (!input.textInputWanted() && on) SDL_StopTextInput();
}

}  // namespace hh
