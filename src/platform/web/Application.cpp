/*
 * Relays quit, link and clipboard requests to the World or to installed handlers.
 */
#include "Application.h"

#ifndef HH_APP_VERSION
#define HH_APP_VERSION "1.0.0"
#endif

namespace hh {

Application::Application(World& world) : world_(world), version_(HH_APP_VERSION) {}

void Application::quit() {
    if (quitRequested_) return;
    // Set before the World is told, so a nested quit() returns at once.
    quitRequested_ = true;
    world_.applicationQuit();
}

bool Application::openUrl(const std::string& url) {
    // Stays as the logged reason when no opener is set.
    std::string why = "no program opens links here";
    bool opened = opener_ && opener_(url, why);
    if (!opened) world_.log().info("无法打开链接 " + url + ": " + why);
    return opened;
}

void Application::copyToClipboard(const std::string& text) {
    clipboard_ = text;
    if (clipboardWriter_) clipboardWriter_(text);
}

}  // namespace hh
