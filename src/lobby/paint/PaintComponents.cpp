/*
 * Registers the workshop's component classes with the type registry passed in, one add call per
 * class; a new component of the workshop needs its own line here as well as its header.
 */
#include "lobby/paint/PaintComponents.h"

#include "lobby/paint/LoadAllPic.h"
#include "lobby/paint/PaintableTexture.h"
#include "lobby/paint/Tools.h"
#include "lobby/paint/Yigong_function.h"
#include "lobby/paint/loadtextureandremove.h"
#include "lobby/paint/open.h"
#include "lobby/paint/switch_AR.h"
#include "platform/core/ComponentTypes.h"

namespace hh {

void registerPaintComponents(ComponentTypes& types) {
    types.add<PaintableTexture>();
    types.add<Tools>();
    types.add<LoadAllPic>();
    types.add<loadtextureandremove>();
    types.add<Yigong_function>();
    types.add<switch_AR>();
    types.add<open>();
}

}  // namespace hh
