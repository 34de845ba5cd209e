/*
 * Adds the render component classes to the given ComponentTypes one at a time; a class left out of
 * this list is not registered by this call.
 */
#include "RenderComponents.h"

#include "Camera.h"
#include "Light2D.h"
#include "LineRenderer.h"
#include "NightDarkness.h"
#include "SpriteRenderer.h"
#include "TextMesh.h"
#include "platform/core/ComponentTypes.h"

namespace hh {

void registerRenderComponents(ComponentTypes& types) {
    types.add<Camera>();
    types.add<Light2D>();
    types.add<LineRenderer>();
    types.add<NightDarkness>();
    types.add<SpriteRenderer>();
    types.add<TextMesh>();
}

}  // namespace hh
