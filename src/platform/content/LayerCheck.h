#pragma once

#include <map>
#include <string>
#include <vector>

namespace hh {

// How the layers a project names differ from the game's own table (platform/core/Layers.h):
// a name missing, a number that differs, a name the game does not know. Empty when they agree.
std::vector<std::string> layerNameMismatches(const std::map<std::string, int>& projectLayers);

}  // namespace hh
