#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/image/Image.h"

namespace hh::assetgen {

// The login scene's pictures: the title screen's forest backdrop, the title board, the
// preview stage, text fields and the sign-in and notice frames.
std::vector<std::pair<std::string, Image>> loginArt();

}  // namespace hh::assetgen
