#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "Database.h"
#include "Outcome.h"

namespace hh::accounts {

// The service's one database connection, shared by the HTTP worker threads one at a time. Slow
// work (password hashing) happens outside the lock.
struct SharedDatabase {
    std::unique_ptr<Database> connection;
    std::mutex mutex;
    Database& db() { return *connection; }
    SqlDialect dialect() const { return connection->dialect(); }
};

// A database failure as an answer: busy or full means "later", and nothing already stored is
// touched because every change runs in its own transaction.
Outcome databaseFailure(const DbError& error);

// Holds the lock and a write transaction for one change.
class WriteScope {
  public:
    explicit WriteScope(SharedDatabase& shared)
        : lock_(shared.mutex), db_(shared.db()), transaction_(shared.db()) {}
    bool began() const { return transaction_.began(); }
    const DbError& beginError() const { return transaction_.error(); }
    bool commit() { return transaction_.commit(); }
    const DbError& commitError() const { return transaction_.error(); }
    Database& db() { return db_; }

  private:
    std::lock_guard<std::mutex> lock_;
    Database& db_;
    Transaction transaction_;
};

}  // namespace hh::accounts
