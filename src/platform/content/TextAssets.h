#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/core/World.h"

namespace hh {

// Plain text files of the content folder (content/text/NAME.txt), found by NAME. An operator
// replaces a file to change what the game reads, with no rebuild.
class TextAssets final : public WorldService {
  public:
    explicit TextAssets(World&) {}

    // Reads every .txt file directly in `dir`; returns how many were read.
    int loadFolder(const std::filesystem::path& dir);
    void set(const std::string& name, std::string text) { texts_[name] = std::move(text); }
    // Null when there is no such text.
    const std::string* find(const std::string& name) const;

  private:
    std::map<std::string, std::string> texts_;
};

}  // namespace hh
