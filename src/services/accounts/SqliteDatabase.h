/*
 * Declares the SQLite implementation of Database, which owns its handle and closes it on
 * destruction; until open() has given it one, exec() and prepare() fail with an error.
 */
#pragma once

#include <sqlite3.h>

#include "Database.h"

namespace hh::accounts {

// One SQLite connection in WAL mode.
class SqliteDatabase final : public Database {
  public:
    SqliteDatabase() = default;
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    bool open(const std::string& path, int busyTimeoutMs, DbError& error);

    SqlDialect dialect() const override { return SqlDialect::Sqlite; }
    bool exec(std::string_view sql, DbError& error) override;
    std::unique_ptr<StatementBackend> prepare(std::string_view sql, DbError& error) override;
    // Taking the write lock at the start keeps a transaction from reading first and then failing
    // to become a writer.
    bool beginWrite(DbError& error) override { return exec("BEGIN IMMEDIATE", error); }

  private:
    sqlite3* db_ = nullptr;
};

}  // namespace hh::accounts
