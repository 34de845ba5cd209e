#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace hh {

// The desktop's file chooser (zenity), run beside the game so its frames go on: the answer
// comes on the main thread at a frame start, once the player has chosen or cancelled. One
// dialog at a time.
class FileDialog : public WorldService {
  public:
    struct Request {
        std::string title;
        std::string filterName;             // shown to the player
        std::vector<std::string> patterns;  // "*.png" ...
        std::filesystem::path startFolder;
    };
    // The chosen file, or nothing when the player cancelled or the chooser could not run.
    using Answer = std::function<void(std::optional<std::filesystem::path>)>;

    explicit FileDialog(World& world);
    ~FileDialog() override;

    // False (and no answer) when a dialog is already open or the chooser cannot be started.
    bool openFile(const Request& request, Answer answer);
    bool isOpen() const { return child_ > 0; }
    // The chooser program, found on the PATH unless it is a path.
    void setProgram(std::string program) { program_ = std::move(program); }

  private:
    void poll();
    void finish(std::optional<std::filesystem::path> chosen);

    World& world_;
    World::HookId hook_ = 0;
    std::string program_ = "zenity";
    pid_t child_ = -1;
    int pipe_ = -1;
    std::string output_;
    Answer answer_;
};

}  // namespace hh
