/*
 * Each probe blocks its caller until it has an answer or a time limit passes. The two HTTP probes
 * share one GET helper, while the room probe opens a real ENet connection, because that service
 * speaks UDP. EmbeddedServices asks the HTTP questions before it starts anything, and the room
 * question only after its own bind has failed.
 */
#include "ServiceProbe.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

#include "platform/net/client/EnetClientTransport.h"
#include "platform/net/protocol/Endpoints.h"

namespace hh {

namespace {

httplib::Result get(uint16_t port, const char* path) {
    httplib::Client client(net::kLoopbackAddress, port);
    client.set_connection_timeout(1, 0);
    client.set_read_timeout(1, 0);
    client.set_write_timeout(1, 0);
    return client.Get(path);
}

}  // namespace

bool accountsServiceAnswers(uint16_t port) {
    auto r = get(port, "/v1/health");
    if (!r || r->status != 200) return false;
    // With exceptions off, a body that is not JSON parses to a discarded value, which is no object
    // and so counts as a no.
    auto body = nlohmann::json::parse(r->body, nullptr, false);
    return body.is_object() && body.value("ok", false) == true;
}

bool updateFilesAnswer(uint16_t port) {
    auto r = get(port, "/version.txt");
    return r && r->status == 200;
}

bool roomServiceAnswers(uint16_t port) {
    net::EnetClientOptions options;
    options.connectTimeoutMs = 1000;
    net::EnetClientTransport transport(options);
    if (!transport.connect(net::kLoopbackAddress, port)) return false;
    std::vector<net::TransportEvent> events;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    // Connecting finishes only through polling. A Disconnected event ends the wait early, and
    // silence runs to the deadline.
    while (std::chrono::steady_clock::now() < deadline) {
        events.clear();
        transport.poll(events);
        for (const auto& e : events) {
            if (e.kind == net::TransportEvent::Kind::Connected) {
                transport.disconnect();
                return true;
            }
            if (e.kind == net::TransportEvent::Kind::Disconnected) return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    transport.disconnect();
    return false;
}

}  // namespace hh
