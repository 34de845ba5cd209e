#pragma once

#include <libpq-fe.h>

#include "Database.h"

namespace hh::accounts {

// One PostgreSQL connection (libpq). Statements are sent with their parameters as text each
// time they run; a broken connection is re-established before the next statement.
class PostgresDatabase final : public Database {
  public:
    PostgresDatabase() = default;
    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    // A lock held longer than busyTimeoutMs fails the statement as busy.
    bool open(const std::string& url, int busyTimeoutMs, DbError& error);

    SqlDialect dialect() const override { return SqlDialect::Postgres; }
    bool exec(std::string_view sql, DbError& error) override;
    std::unique_ptr<StatementBackend> prepare(std::string_view sql, DbError& error) override;
    bool beginWrite(DbError& error) override;
    bool commitWrite(DbError& error) override;
    void rollbackWrite() override;

    // The connection, usable again (reset if it was lost); null with the error set if not.
    PGconn* connection(DbError& error);

  private:
    bool configure(DbError& error);

    PGconn* conn_ = nullptr;
    int busyTimeoutMs_ = 0;
    // A connection lost inside a transaction is not silently replaced: the transaction's
    // remaining statements must fail rather than run one by one on a fresh connection.
    bool inTransaction_ = false;
};

// ?N parameters as PostgreSQL's $N, leaving quoted text and names alone.
std::string postgresParameters(std::string_view sql);
// A failed result's SQLSTATE class as a fault.
DbError postgresError(const PGresult* result, PGconn* conn);

}  // namespace hh::accounts
