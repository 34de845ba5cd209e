/*
 * Streams an object's x and y from the owning copy to the remote ones. The owner's writeStream
 * sends the current position, a remote copy's readStream only stores what arrives, and fixedStep
 * later moves the transform to it. The hasReceived flag links the two halves: until a first valid
 * position has come in, the object stays where it is.
 */
#include "character/net/TransformSyncView.h"

#include "character/net/records/CharacterRecords.h"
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

// All three conditions must hold: an object without a NetworkView, or one that is owned here, is
// never moved by received data.
void TransformSyncView::fixedStep() {
    if (!enabled() || !hasReceived || !remoteCopy()) return;
    Vec3 p = transform().position();
    if (!(p.xy() == receivedPosition)) transform().setPosition(receivedPosition);
}

void TransformSyncView::writeStream(net::StreamWriter& writer) {
    Vec3 p = transform().position();
    writer.write(net::Float2{p.x, p.y});
}

// The record is records::kTransformView: one position.
static_assert(records::kTransformView.size() == 1 &&
              records::kTransformView[0].kind == records::FieldKind::Float2);

void TransformSyncView::readStream(net::StreamReader& reader) {
    // Starts from the stored position, so a rejected read leaves both receivedPosition and
    // hasReceived as they were.
    net::Float2 p{receivedPosition.x, receivedPosition.y};
    if (!records::readFloat2(reader, p)) return;  // a non-finite position is ignored
    receivedPosition = {p.x, p.y};
    hasReceived = true;
}

}  // namespace hh
