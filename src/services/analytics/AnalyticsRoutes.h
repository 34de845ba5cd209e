#pragma once

#include "AnalyticsStore.h"
#include "services/accounts/AccountStore.h"

namespace httplib {
class Server;
}

namespace hh::analytics {

// POST /v1/analytics/events: a batch of design events, with or without a session.
void addAnalyticsRoutes(httplib::Server& server, AnalyticsStore& store,
                        accounts::AccountStore& accounts, size_t maxEventsPerRequest);

}  // namespace hh::analytics
