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

}  // namespace hh
