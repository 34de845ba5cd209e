#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/image/Image.h"

namespace hh::assetgen {

// The painting workshop's pictures: the four tool cursors, the see-through backdrop behind the
// canvas and the palette's swatch.
std::vector<std::pair<std::string, Image>> paintArt();

}  // namespace hh::assetgen
