#pragma once

#include <memory>
#include <string>

#include "Sprite.h"

namespace hh {

class World;

// A renderer's sprite: kept by asset name so content and dumps name it, resolved on first use
// so content may load before the art. A sprite made at run time is registered under a name of
// its own, so that clones find it again.
class SpriteSlot {
  public:
    const std::string& name() const { return name_; }
    void set(std::string_view name);
    void set(World& world, std::shared_ptr<Sprite> sprite);
    std::shared_ptr<Sprite> get(World& world) const;
    // For visitFields: the name travels, the cache follows it.
    std::string& nameForFields() { return name_; }
    void nameChanged() { cached_.reset(); }

  private:
    std::string name_;
    mutable std::shared_ptr<Sprite> cached_;
};

}  // namespace hh
