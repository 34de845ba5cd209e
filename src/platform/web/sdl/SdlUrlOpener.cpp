/*
 * Adapts SDL to Application's hooks: SDL_OpenURL returns 0 on success, and SDL_GetError supplies
 * the reason for a failure.
 */
#include "SdlUrlOpener.h"

#include <SDL.h>

namespace hh {

Application::UrlOpener sdlUrlOpener() {
    return [](const std::string& url, std::string& why) {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        why = SDL_GetError();
        return false;
    };
}

Application::ClipboardWriter sdlClipboardWriter() {
    return [](const std::string& text) { SDL_SetClipboardText(text.c_str()); };
}

}  // namespace hh
