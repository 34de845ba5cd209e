/*
 * Keeps one board reference per World in a service private to this file, where reading gives null
 * if there is no holder.
 */
#include "CurrentBoard.h"

#include <utility>

#include "platform/core/World.h"

namespace hh {
namespace {

class CurrentLevelController : public WorldService {
  public:
    explicit CurrentLevelController(World&) {}
    Ref<UIManager> current;
};

}  // namespace

UIManager* currentLevelBoard(const World& world) {
    auto* holder = world.findService<CurrentLevelController>();
    return holder ? holder->current.get() : nullptr;
}

void setCurrentLevelBoard(World& world, Ref<UIManager> board) {
    world.service<CurrentLevelController>().current = std::move(board);
}

// If B has replaced A, a late clear for A compares unequal and leaves B in place.
void clearCurrentLevelBoard(World& world, const UIManager* board) {
    if (auto* holder = world.findService<CurrentLevelController>();
        holder && holder->current == board)
        holder->current = Ref<UIManager>();
}

}  // namespace hh
