#include "RealtimeService.h"

#include "NetworkView.h"
#include "platform/net/client/EnetClientTransport.h"

namespace hh {

RealtimeService::RealtimeService(World& world) : world_(world) {
    world_.componentTypes().add<NetworkView>();
    dispatchHook_ = world_.addLoopHook(LoopPhase::AfterFixedSteps, [this] {
        if (client_) client_->pump();
    });
    sendHook_ = world_.addLoopHook(LoopPhase::FrameEnd, [this] {
        if (client_) client_->sendTick();
    });
    sceneListener_ = world_.scenes().onSceneLoaded([this](const std::string& name) {
        if (client_) client_->sceneLoaded(name);
    });
}

RealtimeService::~RealtimeService() {
    world_.removeLoopHook(dispatchHook_);
    world_.removeLoopHook(sendHook_);
    world_.scenes().removeListener(sceneListener_);
    client_.reset();
}

void RealtimeService::configure(net::ClientSettings settings,
                                std::unique_ptr<net::ClientTransport> transport,
                                const net::Clock* clock) {
    if (!transport) transport = std::make_unique<net::EnetClientTransport>();
    client_ = std::make_unique<net::RealtimeClient>(std::move(settings), std::move(transport),
                                                    clock ? *clock : steadyClock_);
    client_->setObjectHost(this);
    client_->setLogSink([this](const std::string& line) { world_.log().info(line); });
}

net::RealtimeClient& RealtimeService::client() {
    if (!client_) configure({});
    return *client_;
}

GameObject* RealtimeService::instantiate(const std::string& templateName, net::Float3 position,
                                         float rotation, const net::Value& data, bool roomOwned) {
    uint32_t root = client().instantiate(templateName, position, rotation, data, roomOwned);
    NetworkView* v = root ? view(root) : nullptr;
    return v ? &v->gameObject() : nullptr;
}

bool RealtimeService::destroy(GameObject& object) {
    NetworkView* v = object.getComponent<NetworkView>();
    return v && client().destroy(v->viewId());
}

NetworkView* RealtimeService::view(uint32_t viewId) const {
    for (NetworkView* v : world_.findAll<NetworkView>(true))
        if (v->viewId() == viewId) return v;
    return nullptr;
}

std::vector<net::NetworkedObject*> RealtimeService::createObject(const std::string& templateName,
                                                                 net::Float3 position,
                                                                 float rotation,
                                                                 const net::Value& data) {
    GameObject* o = world_.templates().instantiate(
        templateName, Vec3(position.x, position.y, position.z), rotation);
    if (!o) return {};
    if (!data.isNull()) creationData_[o->creationId()] = data;
    std::vector<net::NetworkedObject*> out;
    for (NetworkView* v : o->getComponentsInChildren<NetworkView>(true)) out.push_back(v);
    if (out.empty()) world_.log().warning("template " + templateName + " has no NetworkView");
    return out;
}

void RealtimeService::destroyObject(uint32_t rootViewId) {
    if (NetworkView* v = view(rootViewId)) {
        creationData_.erase(v->gameObject().creationId());
        v->gameObject().destroy();
    }
}

void RealtimeService::loadScene(const std::string& scene) {
    if (world_.scenes().load(scene)) return;
    // A room whose scene this game does not have cannot be played here: leave it rather than
    // wait for a scene that never comes.
    world_.log().warning("没有这个关卡: " + scene);
    if (client_) client_->leaveUnloadableRoom();
}

std::string RealtimeService::activeScene() const {
    return world_.scenes().activeName();
}

const net::Value& RealtimeService::instantiationData(const GameObject& root) const {
    static const net::Value kNone;
    auto it = creationData_.find(root.creationId());
    return it == creationData_.end() ? kNone : it->second;
}

}  // namespace hh
