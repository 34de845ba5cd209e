#pragma once

#include "platform/web/Application.h"

namespace hh {

// Opens addresses with SDL's URL opener (the desktop's browser or the app registered for the
// scheme).
Application::UrlOpener sdlUrlOpener();
// Writes to the desktop's clipboard through SDL.
Application::ClipboardWriter sdlClipboardWriter();

}  // namespace hh
