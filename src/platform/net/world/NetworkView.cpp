#include "NetworkView.h"

#include "RealtimeService.h"
#include "StreamObserver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hh {

void NetworkView::visitFields(FieldVisitor& v) {
    v.field("sceneViewId", sceneViewId);
    v.field("sendMode", sendModeValue);
}

RealtimeService* NetworkView::service() const {
    RealtimeService* s = world().findService<RealtimeService>();
    return s && s->configured() ? s : nullptr;
}

void NetworkView::awake() {
    if (sceneViewId <= 0) return;
    if (RealtimeService* s = service())
        s->client().registerSceneView(*this, static_cast<uint32_t>(sceneViewId));
    else
        viewId_ = static_cast<uint32_t>(sceneViewId);
}

void NetworkView::onDestroy() {
    if (RealtimeService* s = service(); s && viewId_ != 0)
        s->client().unregisterView(viewId_, *this);
}

int NetworkView::creator() const {
    RealtimeService* s = service();
    return s ? s->client().creatorOf(viewId_) : 0;
}

int NetworkView::owner() const {
    RealtimeService* s = service();
    return s ? s->client().ownerOf(viewId_) : 0;
}

bool NetworkView::isMine() const {
    RealtimeService* s = service();
    // Offline, every copy is its own owner.
    if (!s || !s->client().inRoom()) return true;
    return s->client().isMine(viewId_);
}

bool NetworkView::isRoomOwned() const {
    RealtimeService* s = service();
    return s && s->client().isRoomOwned(viewId_);
}

void NetworkView::transferOwnership(int actor) {
    if (RealtimeService* s = service()) s->client().transferOwnership(viewId_, actor);
}

void NetworkView::sendRpc(const std::string& name, net::RpcTarget target, net::Value::Array args,
                          bool replaceCached) {
    RealtimeService* s = service();
    if (!s || !s->client().inRoom()) {
        // Offline: calls that run on every copy run here.
        if (target == net::RpcTarget::All || target == net::RpcTarget::AllBuffered)
            receiveRpc(name, args, {});
        return;
    }
    s->client().rpc(viewId_, name, target, std::move(args), replaceCached);
}

void NetworkView::receiveRpc(const std::string& method, const net::Value::Array& args,
                             const net::RpcSender& sender) {
    auto it = handlers_.find(method);
    if (it == handlers_.end()) {
        world().log().warning("no handler for remote call " + method + " on " +
                              gameObject().name());
        return;
    }
    // A handler may register more handlers; iterate over a copy.
    auto handlers = it->second;
    for (auto& h : handlers) h(args, sender);
}

bool NetworkView::checkHandlers(const CallList& list) const {
    bool complete = true;
    for (std::string_view name : list.handled)
        if (!handlers_.count(std::string(name))) {
            world().log().error("remote call " + std::string(name) + " of " +
                                std::string(list.owner) + " has no handler on " +
                                gameObject().name());
            complete = false;
        }
    return complete;
}

std::vector<StreamObserver*> NetworkView::observers() const {
    return gameObject().getComponents<StreamObserver>();
}

void NetworkView::writeStream(net::StreamWriter& writer) {
    for (StreamObserver* o : observers()) o->writeStream(writer);
}

void NetworkView::readStream(net::StreamReader& reader) {
    for (StreamObserver* o : observers()) o->readStream(reader);
}

}  // namespace hh
