#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace hh {

// The sensitive-word filter of a World: made on first use, it lives as long as the World, so
// it outlasts every scene. Its word list is the text asset "minganci" (content/text), words
// separated by "|"; the lobby refuses room names with `ifhasminganci`.
class FilterHelp final : public WorldService {
  public:
    explicit FilterHelp(World& world);

    static FilterHelp& Instance(World& world) { return world.service<FilterHelp>(); }

    // The masked text; nothing when no word list is loaded.
    std::optional<std::string> Compare(const std::string& inputtext);
    // The first listed word that occurs in the text.
    std::optional<std::string> ifhasminganci(const std::string& inputtext) const;
    bool hasWordList() const { return loaded_; }
    // Reads the list again (an operator replaced the file, or a test sets it).
    void load(const std::string& assetName = "minganci");

    std::vector<std::string> SentiWords;

  private:
    World& world_;
    bool loaded_ = false;
};

}  // namespace hh
