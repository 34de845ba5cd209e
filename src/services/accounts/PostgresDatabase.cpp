/*
 * Runs SQL on one libpq connection and turns its failures into DbError faults. A statement from
 * prepare() holds its SQL and parameters locally; its first step() asks the database for the
 * connection, sends everything in one call and then walks the rows it got back. Both statements
 * and exec() reach the server through connection(), which reconnects when it may. The
 * inTransaction_ flag, set by beginWrite() and cleared by a commit or rollback, decides whether it
 * may.
 */
#include "PostgresDatabase.h"

#include <charconv>
#include <optional>
#include <vector>

namespace hh::accounts {

namespace {

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

// libpq's messages end in a newline and may add an indented hint line: one log line instead.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\t') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// A command without rows and a query both count as success. PQresultStatus() reports a null result
// as a fatal error, so null gives false here.
bool succeeded(const PGresult* r) {
    auto s = PQresultStatus(r);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

class PostgresStatement final : public StatementBackend {
  public:
    PostgresStatement(PostgresDatabase& db, std::string sql) : db_(db), sql_(std::move(sql)) {}

    void bindText(int index, std::string_view text) override { slot(index) = std::string(text); }
    void bindInteger(int index, int64_t value) override { slot(index) = std::to_string(value); }
    void bindReal(int index, double value) override {
        char buffer[32];
        // to_chars writes the shortest text that reads back as the same double. It adds no
        // terminating zero, so the string is built from the end pointer.
        auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        slot(index) = std::string(buffer, end);
    }
    void bindNull(int index) override { slot(index).reset(); }

    // The first call sends the statement and receives the whole result; later calls only advance
    // row_. With two rows, row_ goes -1, 0, 1 and the third call returns false. False means either
    // the end or a failure, and only a failure writes to error.
    bool step(DbError& error) override {
        if (!result_ && !execute(error)) return false;
        if (row_ + 1 >= PQntuples(result_.get())) return false;
        ++row_;
        return true;
    }
    // Dropping result_ is what makes the next step() send the statement again. The parameters go
    // too, so they have to be bound anew.
    void reset() override {
        result_.reset();
        row_ = -1;
        params_.clear();
    }

    std::string text(int column) const override {
        if (!hasValue(column)) return {};
        return std::string(PQgetvalue(result_.get(), row_, column),
                           static_cast<size_t>(PQgetlength(result_.get(), row_, column)));
    }
    // Values arrive as text and are parsed here. NULL, a column out of range, or text that doesn't
    // start with a number gives 0.
    int64_t integer(int column) const override {
        int64_t value = 0;
        if (!hasValue(column)) return 0;
        const char* p = PQgetvalue(result_.get(), row_, column);
        std::from_chars(p, p + PQgetlength(result_.get(), row_, column), value);
        return value;
    }
    double real(int column) const override {
        double value = 0;
        if (!hasValue(column)) return 0;
        const char* p = PQgetvalue(result_.get(), row_, column);
        std::from_chars(p, p + PQgetlength(result_.get(), row_, column), value);
        return value;
    }
    bool isNull(int column) const override {
        return !result_ || row_ < 0 || PQgetisnull(result_.get(), row_, column);
    }

  private:
    // Maps a 1-based index to its place and grows the list to reach it. Binding only index 3 gives
    // three entries, of which the first two stay empty and are sent as NULL.
    std::optional<std::string>& slot(int index) {
        auto i = static_cast<size_t>(index < 1 ? 0 : index - 1);
        if (params_.size() <= i) params_.resize(i + 1);
        return params_[i];
    }
    bool hasValue(int column) const {
        return result_ && row_ >= 0 && column >= 0 && column < PQnfields(result_.get()) &&
               !PQgetisnull(result_.get(), row_, column);
    }
    bool execute(DbError& error) {
        PGconn* conn = db_.connection(error);
        if (!conn) return false;
        std::vector<const char*> values;
        values.reserve(params_.size());
        // These pointers borrow from params_, which must stay unchanged until PQexecParams
        // returns. A null pointer means SQL NULL, while an empty string remains an empty text
        // value.
        for (const auto& p : params_) values.push_back(p ? p->c_str() : nullptr);
        // The final 0 asks for results in text format, which text(), integer() and real() depend
        // on. Passing no parameter types leaves the server to infer them.
        result_.reset(PQexecParams(conn, sql_.c_str(), static_cast<int>(values.size()), nullptr,
                                   values.data(), nullptr, nullptr, 0));
        if (!result_ || !succeeded(result_.get())) {
            error = postgresError(result_.get(), conn);
            result_.reset();
            return false;
        }
        row_ = -1;
        return true;
    }

    PostgresDatabase& db_;
    std::string sql_;
    std::vector<std::optional<std::string>> params_;
    ResultPtr result_;
    int row_ = -1;
};

}  // namespace

// Only the question mark is replaced and the digits after it are copied, so "a = ?1 AND b = '?'"
// becomes "a = $1 AND b = '?'". A doubled quote inside quoted text closes and reopens it, which
// leaves the state right.
std::string postgresParameters(std::string_view sql) {
    std::string out;
    out.reserve(sql.size());
    char quote = 0;
    for (char c : sql) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '?') {
            c = '$';
        }
        out += c;
    }
    return out;
}

// Either argument may be null: the result's own message comes first, then the connection's.
// SQLSTATE codes are matched by class where the whole class means the same, so 23505 (a unique
// violation) becomes Constraint through its "23" prefix.
DbError postgresError(const PGresult* result, PGconn* conn) {
    std::string message = oneLine(result ? PQresultErrorMessage(result) : "");
    if (message.empty() && conn) message = oneLine(PQerrorMessage(conn));
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string_view code = state ? state : "";
    if (code.starts_with("23")) return {DbFault::Constraint, message};
    // Serialisation failures, deadlocks, lock timeouts and a server shutting down pass.
    if (code == "40001" || code == "40P01" || code == "55P03" || code.starts_with("57P"))
        return {DbFault::Busy, message};
    if (code == "53100") return {DbFault::Full, message};
    return {DbFault::Other, message.empty() ? "database connection lost" : message};
}

PostgresDatabase::~PostgresDatabase() {
    if (conn_) PQfinish(conn_);
}

bool PostgresDatabase::open(const std::string& url, int busyTimeoutMs, DbError& error) {
    // Stored before connecting because configure() reads it, both now and after each later
    // reconnect.
    busyTimeoutMs_ = busyTimeoutMs;
    conn_ = PQconnectdb(url.c_str());
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        error = {DbFault::Other, conn_ ? oneLine(PQerrorMessage(conn_)) : "out of memory"};
        return false;
    }
    return configure(error);
}

bool PostgresDatabase::configure(DbError& error) {
    ResultPtr r(PQexec(conn_, "SET client_min_messages = warning"));
    if (!r || !succeeded(r.get())) {
        error = postgresError(r.get(), conn_);
        return false;
    }
    // In PostgreSQL a lock_timeout of 0 switches the limit off, so zero or a negative value
    // becomes 1 ms instead of an endless wait.
    std::string timeout =
        "SET lock_timeout = " + std::to_string(busyTimeoutMs_ > 0 ? busyTimeoutMs_ : 1);
    r.reset(PQexec(conn_, timeout.c_str()));
    if (!r || !succeeded(r.get())) {
        error = postgresError(r.get(), conn_);
        return false;
    }
    return true;
}

PGconn* PostgresDatabase::connection(DbError& error) {
    if (!conn_) {
        error = {DbFault::Other, "database not open"};
        return nullptr;
    }
    if (PQstatus(conn_) != CONNECTION_OK) {
        if (inTransaction_) {
            error = {DbFault::Busy, "database connection lost during a transaction"};
            return nullptr;
        }
        // A reset opens a new session whose settings are back at the server's defaults, so
        // configure() has to run again before the connection is handed out.
        PQreset(conn_);
        if (PQstatus(conn_) != CONNECTION_OK || !configure(error)) {
            if (error.fault == DbFault::None) error = {DbFault::Busy, PQerrorMessage(conn_)};
            return nullptr;
        }
    }
    return conn_;
}

bool PostgresDatabase::exec(std::string_view sql, DbError& error) {
    PGconn* conn = connection(error);
    if (!conn) return false;
    ResultPtr r(PQexec(conn, std::string(sql).c_str()));
    if (r && succeeded(r.get())) return true;
    error = postgresError(r.get(), conn);
    return false;
}

bool PostgresDatabase::beginWrite(DbError& error) {
    if (!exec("BEGIN", error)) return false;
    // Set only once BEGIN has succeeded; from here on a lost connection is an error rather than a
    // reason to reconnect.
    inTransaction_ = true;
    return true;
}

bool PostgresDatabase::commitWrite(DbError& error) {
    // After a failed statement PostgreSQL answers COMMIT with a rollback and no error; the
    // transaction's state tells the two apart.
    bool aborted = conn_ && PQtransactionStatus(conn_) == PQTRANS_INERROR;
    if (aborted) {
        error = {DbFault::Other, "the transaction failed and was rolled back"};
        rollbackWrite();
        return false;
    }
    // When COMMIT fails the flag stays set, and connection() goes on refusing to reconnect until
    // rollbackWrite() clears it.
    bool ok = exec("COMMIT", error);
    if (ok) inTransaction_ = false;
    return ok;
}

void PostgresDatabase::rollbackWrite() {
    // Cleared even when the connection is gone, which lets connection() reconnect afterwards. The
    // server itself discards the open transaction of a lost session, so ROLLBACK is sent only on a
    // working one.
    inTransaction_ = false;
    if (conn_ && PQstatus(conn_) == CONNECTION_OK) {
        ResultPtr r(PQexec(conn_, "ROLLBACK"));
    }
}

// Nothing is sent to the server here, so an error in the SQL appears at the first step(). The
// statement keeps a reference to this object and must not outlive it.
std::unique_ptr<StatementBackend> PostgresDatabase::prepare(std::string_view sql, DbError& error) {
    if (!conn_) {
        error = {DbFault::Other, "database not open"};
        return nullptr;
    }
    return std::make_unique<PostgresStatement>(*this, postgresParameters(sql));
}

}  // namespace hh::accounts
