#pragma once

union SDL_Event;

namespace hh {

class Input;

// Feeds one SDL event into a World's input: mouse and fingers become the touch stream (pixels,
// origin bottom-left, in the drawable's pixels), keys, wheel and text entry with the IME.
// `windowW/H` are the window size in SDL's event units, `drawW/H` the drawable size.
void feedSdlEvent(const SDL_Event& e, Input& input, int windowW, int windowH, int drawW, int drawH);
// Turns SDL text entry on or off as the focused text field asks.
void syncSdlTextInput(const Input& input);

}  // namespace hh
