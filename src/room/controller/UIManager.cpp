#include "room/board/UIManager.h"

namespace hh {

void UIManager::awake() {
    setCurrentLevelBoard(world(), this);
}

void UIManager::onDestroy() {
    clearCurrentLevelBoard(world(), this);
}

void UIManager::visitFields(FieldVisitor& v) {
    LevelSettings::visitFields(v);
    RoomPlayState::visitFields(v);
    LevelRegistry::visitFields(v);
    InterfaceHandles::visitFields(v);
}

}  // namespace hh
