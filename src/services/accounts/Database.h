#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace hh::accounts {

// What a failed statement tells the caller: busy and full are the two a service must answer
// with "try again later" instead of a generic failure.
enum class DbFault { None, Busy, Full, Constraint, Other };

struct DbError {
    DbFault fault = DbFault::None;
    std::string message;
    bool busy() const { return fault == DbFault::Busy; }
    bool full() const { return fault == DbFault::Full; }
    bool constraint() const { return fault == DbFault::Constraint; }
};

// The SQL the stores write is the common part of SQLite's and PostgreSQL's (parameters as ?N,
// ON CONFLICT, RETURNING); schemas and the odd query differ by dialect.
enum class SqlDialect { Sqlite, Postgres };

// One prepared statement of a backend; bind() indexes start at 1.
class StatementBackend {
  public:
    virtual ~StatementBackend() = default;
    virtual void bindText(int index, std::string_view text) = 0;
    virtual void bindInteger(int index, int64_t value) = 0;
    virtual void bindReal(int index, double value) = 0;
    virtual void bindNull(int index) = 0;
    // True while a row is available; false when done or on error (error set).
    virtual bool step(DbError& error) = 0;
    virtual void reset() = 0;
    virtual std::string text(int column) const = 0;
    virtual int64_t integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual bool isNull(int column) const = 0;
};

// One connection. Values reach SQL only as bound parameters.
class Database {
  public:
    virtual ~Database() = default;
    virtual SqlDialect dialect() const = 0;
    virtual bool exec(std::string_view sql, DbError& error) = 0;
    // Null with the error set when the statement cannot be prepared.
    virtual std::unique_ptr<StatementBackend> prepare(std::string_view sql, DbError& error) = 0;
    // A transaction that will write (SQLite takes its write lock at once).
    virtual bool beginWrite(DbError& error) = 0;
    virtual bool commitWrite(DbError& error) { return exec("COMMIT", error); }
    virtual void rollbackWrite() {
        DbError ignored;
        exec("ROLLBACK", ignored);
    }
};

// Opens SQLite for a file path, PostgreSQL for a "postgresql://" or "postgres://" URL.
std::unique_ptr<Database> openDatabase(const std::string& nameOrUrl, int busyTimeoutMs,
                                       DbError& error);
bool isPostgresUrl(std::string_view nameOrUrl);
// The name for logs and messages: a URL's password is replaced by "***".
std::string printableDatabaseName(std::string_view nameOrUrl);

class Statement {
  public:
    Statement(Database& db, std::string_view sql);
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return backend_ != nullptr; }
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
    bool failed() const { return error_.fault != DbFault::None; }
    DbError error() const { return error_; }

    std::string text(int column) const { return backend_->text(column); }
    int64_t integer(int column) const { return backend_->integer(column); }
    double real(int column) const { return backend_->real(column); }
    bool isNull(int column) const { return backend_->isNull(column); }

  private:
    std::unique_ptr<StatementBackend> backend_;
    DbError error_;
};

// A write transaction, rolled back unless commit() succeeded.
class Transaction {
  public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool began() const { return began_; }
    bool commit();
    const DbError& error() const { return error_; }

  private:
    Database& db_;
    bool began_ = false;
    bool done_ = false;
    DbError error_;
};

}  // namespace hh::accounts
