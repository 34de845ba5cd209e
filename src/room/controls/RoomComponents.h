#pragma once

namespace hh {

class ComponentTypes;

// Makes the room's classes (the level board and the desktop controls) nameable in content.
void registerRoomComponents(ComponentTypes& types);

}  // namespace hh
