/*
 * Sets the main camera's size once, when the local player's character enters the zone. Nothing
 * here restores it on leaving, so it holds until something else changes it.
 */
#include "character/accessories/CameraZoom.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/net/world/NetworkView.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"

namespace hh {

void CameraZoom::visitFields(FieldVisitor& v) {
    v.field("CamZoom", CamZoom);
}

void CameraZoom::onTriggerEnter(Collider2D& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // Another player's character passing through changes nothing here.
    auto* view = other.gameObject().getComponentInParent<NetworkView>();
    // A character without a NetworkView counts as local.
    if (view && !view->isMine()) return;
    if (Camera* camera = Camera::main(world())) camera->setOrthographicSize(CamZoom);
}

}  // namespace hh
