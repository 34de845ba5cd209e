/*
 * Fills the registry it is given with the game's component classes, the platform's groups first
 * and the game's own after them. Most classes come in through a function of their subsystem,
 * called here in turn, while a few single classes are added directly by type. The function keeps
 * no state of its own and returns nothing.
 */
#include "GameComponents.h"

#include "DemoController.h"
#include "character/model/CharacterComponents.h"
#include "chat/ChatComponents.h"
#include "level/ball/BallComponents.h"
#include "level/contacts/ContactComponents.h"
#include "level/creatures/CreatureComponents.h"
#include "level/explosives/ExplosiveComponents.h"
#include "level/fire/FireComponents.h"
#include "level/gates/GateComponents.h"
#include "level/objects/LevelObjectComponents.h"
#include "level/props/PropComponents.h"
#include "level/race/RaceComponents.h"
#include "level/scenery/SceneryComponents.h"
#include "lobby/LoginComponents.h"
#include "lobby/paint/PaintComponents.h"
#include "platform/anim/AnimComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/ComponentTypes.h"
#include "platform/net/world/NetworkView.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"
#include "room/controls/RoomComponents.h"
#include "room/customlevel/CustomLevel.h"
#include "room/requests/RequestComponents.h"

namespace hh {

// A class added to an existing subsystem belongs in that subsystem's function; a new subsystem
// needs its own call here, or its classes will be missing for everyone who uses this list.
void registerGameComponents(ComponentTypes& types) {
    registerRenderComponents(types);
    registerUiComponents(types);
    registerAnimComponents(types);
    registerAudioComponents(types);
    registerPhysicsComponents(types);
    // Added by type, which is why the class's own header is included above.
    types.add<NetworkView>();
    registerCharacterComponents(types);
    registerLevelObjectComponents(types);
    registerContactComponents(types);
    registerFireComponents(types);
    registerCreatureComponents(types);
    registerExplosiveComponents(types);
    registerSceneryComponents(types);
    registerRaceComponents(types);
    registerBallComponents(types);
    registerGateComponents(types);
    registerPropComponents(types);
    registerRoomComponents(types);
    registerRequestComponents(types);
    types.add<CustomLevel>();
    registerLoginComponents(types);
    registerPaintComponents(types);
    registerChatComponents(types);
    types.add<DemoController>();
}

}  // namespace hh
