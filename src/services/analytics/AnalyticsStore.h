#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/accounts/Outcome.h"
#include "services/accounts/SharedDatabase.h"

namespace hh::analytics {

struct DesignEvent {
    std::string name;
    std::optional<double> value;
    int64_t clientTime = 0;  // unix seconds as the game saw it; 0 when not sent
};

// The sink of the game's design events ("NewWanjia", "EnterLevelPaint", ...): one row each.
class AnalyticsStore {
  public:
    AnalyticsStore(accounts::SharedDatabase& shared, std::function<int64_t()> now);
    static bool migrate(accounts::Database& db, accounts::DbError& error);

    // All or none of the events are stored. `accountId` is empty for a game not signed in.
    accounts::Outcome record(const std::string& accountId, const std::vector<DesignEvent>& events);
    // Events stored under a name (operators and tests).
    accounts::Result<int64_t> count(const std::string& name);

  private:
    accounts::SharedDatabase& shared_;
    std::function<int64_t()> now_;
};

bool validEventName(const std::string& name);  // 1-64 bytes of letters, digits, '_', '.', '-'

}  // namespace hh::analytics
