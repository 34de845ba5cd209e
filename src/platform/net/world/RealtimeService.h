#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/net/client/RealtimeClient.h"

namespace hh {

class GameObject;
class NetworkView;

// A World's realtime client, bound to its loops: incoming traffic is dispatched in the network
// dispatch phase (after the fixed steps, before the frame step) and owned streams are written
// in the network send phase (after the after-frame step). Networked objects are the World's
// templates; scene loads go through the World's scene manager.
class RealtimeService final : public WorldService, public net::ObjectHost {
  public:
    explicit RealtimeService(World& world);
    ~RealtimeService() override;

    // Sets the client up with a transport (ENet by default) and a clock.
    void configure(net::ClientSettings settings,
                   std::unique_ptr<net::ClientTransport> transport = nullptr,
                   const net::Clock* clock = nullptr);
    bool configured() const { return client_ != nullptr; }
    net::RealtimeClient& client();

    // Network instantiation by template name; null when refused or unknown.
    GameObject* instantiate(const std::string& templateName, net::Float3 position, float rotation,
                            const net::Value& data = {}, bool roomOwned = false);
    bool destroy(GameObject& object);
    NetworkView* view(uint32_t viewId) const;

    // ObjectHost.
    std::vector<net::NetworkedObject*> createObject(const std::string& templateName,
                                                    net::Float3 position, float rotation,
                                                    const net::Value& data) override;
    void destroyObject(uint32_t rootViewId) override;
    void loadScene(const std::string& scene) override;
    std::string activeScene() const override;

    const net::Value& instantiationData(const GameObject& root) const;

  private:
    World& world_;
    net::SteadyClock steadyClock_;
    std::unique_ptr<net::RealtimeClient> client_;
    World::HookId dispatchHook_ = 0, sendHook_ = 0;
    uint64_t sceneListener_ = 0;
    std::map<uint64_t, net::Value> creationData_;  // by root object creation id
};

}  // namespace hh
