#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/image/Image.h"

namespace hh::assetgen {

// The competitive props' and the scenery's pictures: fruit, the basketball and its hoop, the
// troublemaker's chair, the dragon's frames, braid bones and two parallax hill bands.
std::vector<std::pair<std::string, Image>> propArt();

}  // namespace hh::assetgen
