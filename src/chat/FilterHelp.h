#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hh {

class World;

// The sensitive-word filter: one per World, kept across scene changes; a later copy replaces
// the earlier one. Its word list is the text asset named by `minganci` (content/text).
class FilterHelp : public Component {
    HH_COMPONENT(FilterHelp)
  public:
    // The live filter of this World, or null.
    static FilterHelp* Instance(const World& world);

    // The masked text; nothing when no word list is loaded.
    std::optional<std::string> Compare(const std::string& inputtext);
    // The first listed word that occurs in the text.
    std::optional<std::string> ifhasminganci(const std::string& inputtext) const;
    bool hasWordList() const { return loaded_; }

    void awake() override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override;

    std::vector<std::string> SentiWords;
    std::string minganci = "minganci";

  private:
    bool loaded_ = false;
};

}  // namespace hh
