/*
 * Stores design events as rows of one SQLite table through the database shared with the accounts
 * service. Values that were not sent become NULL, so queries can tell them from real zeros.
 */
#include "AnalyticsStore.h"

#include <array>
#include <cctype>

#include "services/accounts/Migrations.h"

namespace hh::analytics {

namespace {

// The literals join into a single entry that holds both statements. The index starts with name,
// which is the column count() filters on.
constexpr std::array<std::string_view, 1> kSchema = {
    "CREATE TABLE design_events("
    " id INTEGER PRIMARY KEY,"
    " account_id TEXT,"
    " name TEXT NOT NULL,"
    " value REAL,"
    " client_time INTEGER,"
    " received_at INTEGER NOT NULL);"
    "CREATE INDEX design_events_by_name ON design_events(name, received_at);",
};

}  // namespace

bool validEventName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-'))
            return false;
    return true;
}

AnalyticsStore::AnalyticsStore(accounts::SharedDatabase& shared, std::function<int64_t()> now)
    : shared_(shared), now_(std::move(now)) {}

bool AnalyticsStore::migrate(accounts::SqliteDatabase& db, accounts::DbError& error) {
    return accounts::migrate(db, "analytics", kSchema, error);
}

accounts::Outcome AnalyticsStore::record(const std::string& accountId,
                                         const std::vector<DesignEvent>& events) {
    // Every return before the commit leaves the scope uncommitted, so a failure at the third event
    // also discards the first two.
    accounts::WriteScope w(shared_);
    if (!w.began()) return accounts::databaseFailure(w.beginError());
    accounts::Statement insert(w.db(),
                               "INSERT INTO design_events(account_id, name, value, client_time, "
                               "received_at) VALUES(?1, ?2, ?3, ?4, ?5)");
    for (const DesignEvent& e : events) {
        if (accountId.empty())
            insert.bindNull(1);
        else
            insert.bind(1, accountId);
        insert.bind(2, e.name);
        // Tests whether a value is present, not its size: 0.0 is stored as 0.
        if (e.value)
            insert.bind(3, *e.value);
        else
            insert.bindNull(3);
        // Here zero itself marks an unsent time, so a client that sends 0 also gets NULL.
        if (e.clientTime)
            insert.bind(4, e.clientTime);
        else
            insert.bindNull(4);
        insert.bind(5, now_());
        if (!insert.run()) return accounts::databaseFailure(insert.error());
        // Readies the one prepared statement to run again for the next event.
        insert.reset();
    }
    if (!w.commit()) return accounts::databaseFailure(w.commitError());
    return {};
}

// A name without events gives 0; COUNT yields a row in any case, so no row means the query failed.
accounts::Result<int64_t> AnalyticsStore::count(const std::string& name) {
    std::lock_guard lock(shared_.mutex);
    accounts::Statement q(shared_.db, "SELECT COUNT(*) FROM design_events WHERE name = ?1");
    q.bind(1, name);
    if (q.next()) return q.integer(0);
    return accounts::databaseFailure(q.error());
}

}  // namespace hh::analytics
