/*
 * Sets up the controller's registration as current board and its room listener on waking, and
 * undoes them in reverse order on destruction.
 */
#include "room/board/UIManager.h"
#include "platform/core/World.h"
#include "platform/net/world/RealtimeService.h"
#include "room/controller/RoomEventLink.h"

namespace hh {

// Defined here because destroying the `roomEvents_` pointer needs the complete RoomEventLink,
// which the header only declares.
UIManager::UIManager() = default;
UIManager::~UIManager() = default;

void UIManager::awake() {
    setCurrentLevelBoard(world(), this);
    roomEvents_ = std::make_unique<RoomEventLink>(world(), *this);
}

void UIManager::onDestroy() {
    roomEvents_.reset();
    clearCurrentLevelBoard(world(), this);
}

void UIManager::visitFields(FieldVisitor& v) {
    LevelSettings::visitFields(v);
    RoomPlayState::visitFields(v);
    LevelRegistry::visitFields(v);
    InterfaceHandles::visitFields(v);
}

}  // namespace hh
