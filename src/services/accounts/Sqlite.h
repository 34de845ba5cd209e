#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hh::accounts {

// What a failed statement tells the caller: busy and full are the two a service must answer
// with "try again later" instead of a generic failure.
struct DbError {
    int code = SQLITE_OK;
    std::string message;
    bool busy() const { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }
    bool full() const { return (code & 0xff) == SQLITE_FULL; }
    bool constraint() const { return (code & 0xff) == SQLITE_CONSTRAINT; }
};

class Statement;

// One SQLite connection in WAL mode. Values reach SQL only as bound parameters.
class SqliteDatabase {
  public:
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    bool open(const std::string& path, int busyTimeoutMs, DbError& error);
    bool exec(std::string_view sql, DbError& error);
    sqlite3* handle() const { return db_; }
    DbError lastError() const;

  private:
    sqlite3* db_ = nullptr;
};

// A prepared statement; bind() indexes start at 1 as in SQLite.
class Statement {
  public:
    Statement(SqliteDatabase& db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return stmt_ != nullptr; }
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, int64_t value);
    Statement& bind(int index, double value);
    Statement& bindNull(int index);

    // True while a row is available; false when done or on error (see failed()).
    bool next();
    // Runs a statement that returns no rows.
    bool run() { return !next() && !failed(); }
    // Ready to run again with new bindings.
    void reset();
    bool failed() const { return failed_; }
    DbError error() const;

    std::string text(int column) const;
    int64_t integer(int column) const;
    double real(int column) const;
    bool isNull(int column) const;

  private:
    SqliteDatabase& db_;
    sqlite3_stmt* stmt_ = nullptr;
    bool failed_ = false;
    int code_ = SQLITE_OK;
};

// BEGIN IMMEDIATE ... COMMIT; rolled back unless commit() succeeded.
class Transaction {
  public:
    explicit Transaction(SqliteDatabase& db);
    ~Transaction();
    bool began() const { return began_; }
    bool commit();
    const DbError& error() const { return error_; }

  private:
    SqliteDatabase& db_;
    bool began_ = false;
    bool done_ = false;
    DbError error_;
};

}  // namespace hh::accounts
