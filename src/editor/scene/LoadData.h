#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "editor/model/LayerFile.h"
#include "platform/core/Component.h"

namespace hh::editor {

// Reads and writes the editor's layer files: one length-prefixed UTF-8 string per file.
class LoadData : public Component {
    HH_COMPONENT(LoadData)
  public:
    // False when there is no such file or it could not be read as a layer (then `saveData` is
    // empty); damaged and unreadable files are logged.
    bool Load(std::string& saveData, const std::string& path, const std::string& filename);
    // Replaces the file in one step; false (and a log line) when it could not be written.
    bool Save(const std::string& data, const std::string& path, const std::string& filename);

    LayerFileState lastState() const { return lastState_; }
    // A layer loaded with damage: the file is copied aside before it can be saved over; when
    // the copy fails, Save refuses to write that file.
    void KeepDamagedCopy(const std::string& path, const std::string& filename);

  private:
    LayerFileState lastState_ = LayerFileState::Missing;
    std::set<std::filesystem::path> mustNotOverwrite_;
};

}  // namespace hh::editor
