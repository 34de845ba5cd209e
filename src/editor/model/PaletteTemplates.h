#pragma once

#include <string>
#include <vector>

#include "platform/core/World.h"

namespace hh::editor {

// The templates the editor's palette places, tab 0 then tab 1, once the editor's content is
// installed in a World: what a level made in the editor may name, known without its scene.
class PaletteTemplates final : public WorldService {
  public:
    explicit PaletteTemplates(World&) {}
    std::vector<std::string> names;
};

}  // namespace hh::editor
