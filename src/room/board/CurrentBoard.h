#pragma once

#include "platform/core/Ref.h"

namespace hh {

class UIManager;
class World;

// The World's pointer to the loaded level's board. A new level's controller replaces it; a
// controller that goes away clears it only if it is still the current one.
UIManager* currentLevelBoard(const World& world);
void setCurrentLevelBoard(World& world, Ref<UIManager> board);
void clearCurrentLevelBoard(World& world, const UIManager* board);

}  // namespace hh
