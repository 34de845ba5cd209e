#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/image/Image.h"

namespace hh::assetgen {

// The shipped levels' scenery, in the style of the rest (flat shapes, dark outlines): rolling
// hills and a tree line for the two parallax layers, and trees, bushes, flowers and rocks that
// stand behind the path. Snow and night come from the sprites' tint.
std::vector<std::pair<std::string, Image>> levelArt();

}  // namespace hh::assetgen
