#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/image/Image.h"

namespace hh::assetgen {

// Explosives and challenge pieces: the five frames of a blast, the balloon, the cannon's red
// and green projectiles, the spiky ball and the dispenser's cross.
std::vector<std::pair<std::string, Image>> blastArt();

}  // namespace hh::assetgen
