#pragma once

#include <functional>
#include <string>

#include "platform/core/World.h"

namespace hh {

// What the game asks of the app around it: its version string, quitting, and opening an
// address in the program registered for it (the browser, the messaging app).
class Application final : public WorldService {
  public:
    // False with the reason when no program took the address.
    using UrlOpener = std::function<bool(const std::string& url, std::string& why)>;

    explicit Application(World& world);

    const std::string& version() const { return version_; }
    void setVersion(std::string v) { version_ = std::move(v); }

    void quit();
    bool quitRequested() const { return quitRequested_; }

    // False (with a log line) when no program took the address; the game shows nothing then.
    bool openUrl(const std::string& url);
    // The window's opener (SDL's) in the game; none in headless runs; a recorder in tests.
    void setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

    // Puts text where the player can paste it: the desktop's clipboard when the window set a
    // writer; the last copied text is kept either way.
    using ClipboardWriter = std::function<void(const std::string& text)>;
    void copyToClipboard(const std::string& text);
    const std::string& clipboardText() const { return clipboard_; }
    void setClipboardWriter(ClipboardWriter writer) { clipboardWriter_ = std::move(writer); }

  private:
    World& world_;
    std::string version_;
    bool quitRequested_ = false;
    UrlOpener opener_;
    std::string clipboard_;
    ClipboardWriter clipboardWriter_;
};

}  // namespace hh
