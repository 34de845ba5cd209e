#pragma once

#include <string>

#include "platform/core/Component.h"

namespace hh {

// The game's design events, sent to the analytics sink (logged first).
class maidian : public Component {
    HH_COMPONENT(maidian)
  public:
    void GameDataAcquires(const std::string& str);
    void GameDataAcquires(const std::string& str, float GameTime);
};

}  // namespace hh
