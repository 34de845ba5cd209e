/*
 * Accepts batches of design events over HTTP and passes them to the store. A request goes through
 * the session check, body parsing and event validation in turn, and the first step that fails ends
 * it before anything is written.
 */
#include "AnalyticsRoutes.h"

#include <httplib.h>

#include "services/accounts/AccountRoutes.h"
#include "services/http/JsonApi.h"

namespace hh::analytics {

namespace {

// Rejects the whole batch at the first bad event, before anything is stored.
std::optional<std::vector<DesignEvent>> readEvents(const nlohmann::json& body, size_t max,
                                                   httplib::Response& res) {
    // The end check must come first, as the later conditions dereference the iterator.
    auto it = body.find("events");
    if (it == body.end() || !it->is_array() || it->empty() || it->size() > max) {
        http::sendError(res, 400, "bad_events",
                        "\"events\" must be a list of 1 to " + std::to_string(max) + " events");
        return std::nullopt;
    }
    std::vector<DesignEvent> events;
    for (const auto& e : *it) {
        DesignEvent d;
        // A missing or non-string name stays empty, and validEventName refuses it below. An entry
        // that is no object ends the same way, because contains finds no keys in it.
        if (e.is_object() && e.contains("name") && e["name"].is_string())
            d.name = e["name"].get<std::string>();
        // A null value passes and counts as not sent, whereas a null or fractional time is
        // refused.
        bool valueOk = !e.contains("value") || e["value"].is_number() || e["value"].is_null();
        bool timeOk = !e.contains("time") || e["time"].is_number_integer();
        if (!validEventName(d.name) || !valueOk || !timeOk) {
            http::sendError(res, 400, "bad_event",
                            "an event has a \"name\" (letters, digits, '_', '.', '-'), an "
                            "optional numeric \"value\" and an optional integer \"time\"");
            return std::nullopt;
        }
        if (e.contains("value") && e["value"].is_number()) d.value = e["value"].get<double>();
        if (e.contains("time")) d.clientTime = e["time"].get<int64_t>();
        events.push_back(std::move(d));
    }
    return events;
}

}  // namespace

// The handler keeps references to both stores, so they must outlive the server.
void addAnalyticsRoutes(httplib::Server& server, AnalyticsStore& store,
                        accounts::AccountStore& accounts, size_t maxEventsPerRequest) {
    server.Post("/v1/analytics/events", [&store, &accounts, maxEventsPerRequest](
                                            const httplib::Request& req, httplib::Response& res) {
        std::string accountId;
        // Without a token the batch is stored with no account. A token that is sent must be valid:
        // a stale one ends the request and does not turn the events anonymous.
        if (!http::bearerToken(req).empty()) {
            auto caller = accounts::requireSession(accounts, req, res);
            if (!caller) return;
            accountId = caller->objectId;
        }
        auto body = http::readJsonObject(req, res);
        if (!body) return;
        auto events = readEvents(*body, maxEventsPerRequest, res);
        if (!events) return;
        auto stored = store.record(accountId, *events);
        if (!stored.ok()) return accounts::sendOutcome(res, stored);
        http::sendJson(res, 202, {{"stored", events->size()}});
    });
}

}  // namespace hh::analytics
