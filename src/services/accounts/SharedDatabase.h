#pragma once

#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "Outcome.h"
#include "Sqlite.h"

namespace hh::accounts {

// The service's one SQLite connection, shared by the HTTP worker threads one at a time. Slow
// work (password hashing) happens outside the lock.
struct SharedDatabase {
    SqliteDatabase db;
    std::mutex mutex;
};

// A database failure as an answer: busy or full means "later", and nothing already stored is
// touched because every change runs in its own transaction.
Outcome databaseFailure(const DbError& error);

// Holds the lock and a write transaction for one change.
class WriteScope {
  public:
    explicit WriteScope(SharedDatabase& shared)
        : lock_(shared.mutex), db_(shared.db), transaction_(shared.db) {}
    bool began() const { return transaction_.began(); }
    const DbError& beginError() const { return transaction_.error(); }
    bool commit() { return transaction_.commit(); }
    const DbError& commitError() const { return transaction_.error(); }
    SqliteDatabase& db() { return db_; }

  private:
    std::lock_guard<std::mutex> lock_;
    SqliteDatabase& db_;
    Transaction transaction_;
};

}  // namespace hh::accounts
