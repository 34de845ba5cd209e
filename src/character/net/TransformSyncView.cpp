#include "character/net/TransformSyncView.h"

#include "platform/core/GameObject.h"
#include "platform/net/world/NetworkView.h"

namespace hh {

void TransformSyncView::visitFields(FieldVisitor& v) {
    v.field("receivedPosition", receivedPosition);
    v.field("hasReceived", hasReceived);
}

bool TransformSyncView::remoteCopy() const {
    auto* view = gameObject().getComponent<NetworkView>();
    return view && !view->isMine();
}

void TransformSyncView::fixedStep() {
    if (!enabled() || !hasReceived || !remoteCopy()) return;
    Vec3 p = transform().position();
    if (!(p.xy() == receivedPosition)) transform().setPosition(receivedPosition);
}

void TransformSyncView::writeStream(net::StreamWriter& writer) {
    Vec3 p = transform().position();
    writer.write(net::Float2{p.x, p.y});
}

void TransformSyncView::readStream(net::StreamReader& reader) {
    net::Float2 p = reader.readVec2();
    receivedPosition = {p.x, p.y};
    hasReceived = true;
}

}  // namespace hh
