#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "RemoteCall.h"
#include "RpcArguments.h"
#include "platform/core/Component.h"
#include "platform/net/client/RealtimeTypes.h"

namespace hh {

class RealtimeService;
class StreamObserver;

// The network identity of a scene object: view id, creator, owner, send mode, the remote-call
// handlers of its components and the components whose state it streams, in component order.
class NetworkView final : public Component, public net::NetworkedObject {
    HH_COMPONENT(NetworkView)
  public:
    using Handler = std::function<void(const net::Value::Array&, const net::RpcSender&)>;

    // Scene data: the id of a view placed in a scene (1..999); 0 for instantiated objects.
    int32_t sceneViewId = 0;
    // 0 off, 1 unreliable, 2 unreliable on change.
    int32_t sendModeValue = static_cast<int32_t>(net::SendMode::UnreliableOnChange);

    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void onDestroy() override;

    uint32_t viewId() const { return viewId_; }
    int creator() const;
    int owner() const;
    bool isMine() const;
    bool isRoomOwned() const;
    void setSendMode(net::SendMode mode) { sendModeValue = static_cast<int32_t>(mode); }
    void transferOwnership(int actor);

    // Handlers by call name with typed arguments; every component registers its own.
    template <class... A, class F>
    void onRpc(const std::string& name, F fn) {
        handlers_[name].push_back(
            [fn](const net::Value::Array& args, const net::RpcSender&) mutable {
                rpcargs::apply<A...>(fn, args);
            });
    }
    // The same, with the server-stamped sender as the last parameter.
    template <class... A, class F>
    void onRpcWithSender(const std::string& name, F fn) {
        handlers_[name].push_back(
            [fn](const net::Value::Array& args, const net::RpcSender& sender) mutable {
                auto bound = [&](A... a) { fn(a..., sender); };
                rpcargs::apply<A...>(bound, args);
            });
    }
    void onRpcRaw(const std::string& name, Handler handler) {
        handlers_[name].push_back(std::move(handler));
    }

    // Handlers and sends by descriptor: the two sides share the call's argument types.
    template <class... A, class F>
    void handle(const RemoteCall<A...>& call, F fn) {
        static_assert(std::is_invocable_v<F&, const A&...>,
                      "the handler does not take the call's arguments");
        onRpc<A...>(std::string(call.name), std::move(fn));
    }
    template <class... A, class F>
    void handleWithSender(const RemoteCall<A...>& call, F fn) {
        static_assert(std::is_invocable_v<F&, const A&..., const net::RpcSender&>,
                      "the handler does not take the call's arguments and its sender");
        onRpcWithSender<A...>(std::string(call.name), std::move(fn));
    }
    template <class... A, class... Args>
    void send(const RemoteCall<A...>& call, net::RpcTarget target, const Args&... args) {
        sendRpc(std::string(call.name), target, remoteCallArguments(call, args...));
    }
    // The start-up check: logs every call `list` says this object handles that has no handler
    // here; true when there is none.
    bool checkHandlers(const CallList& list) const;

    template <class... A>
    void rpc(const std::string& name, net::RpcTarget target, const A&... args) {
        sendRpc(name, target, net::Value::Array{rpcargs::write(args)...});
    }
    void sendRpc(const std::string& name, net::RpcTarget target, net::Value::Array args,
                 bool replaceCached = false);

    // NetworkedObject.
    void receiveRpc(const std::string& method, const net::Value::Array& args,
                    const net::RpcSender& sender) override;
    void writeStream(net::StreamWriter& writer) override;
    void readStream(net::StreamReader& reader) override;
    net::SendMode sendMode() const override { return static_cast<net::SendMode>(sendModeValue); }
    void attached(uint32_t viewId) override { viewId_ = viewId; }

  private:
    RealtimeService* service() const;
    std::vector<StreamObserver*> observers() const;

    uint32_t viewId_ = 0;
    std::map<std::string, std::vector<Handler>> handlers_;
};

}  // namespace hh
