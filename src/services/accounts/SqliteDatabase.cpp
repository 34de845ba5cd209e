/*
 * Implements the database interface on SQLite. prepare() compiles the SQL and hands the compiled
 * statement to a SqliteStatement, which owns it, binds values, steps through rows and finalizes it
 * at the end. SQLite's result codes pass through errorOf() on the way out, so callers see only
 * DbFault kinds and a message. The connection is opened without SQLite's own mutex, so its users
 * must take turns.
 */
#include "SqliteDatabase.h"

namespace hh::accounts {

namespace {

// Extended result codes keep the primary code in their low byte, so masking folds the variants
// together: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
DbError errorOf(int code, std::string message) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return {DbFault::Busy, std::move(message)};
        case SQLITE_FULL:
            return {DbFault::Full, std::move(message)};
        case SQLITE_CONSTRAINT:
            return {DbFault::Constraint, std::move(message)};
        default:
            return {DbFault::Other, std::move(message)};
    }
}

class SqliteStatement final : public StatementBackend {
  public:
    // Takes ownership of stmt but only borrows db, which is used to read error details.
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~SqliteStatement() override { sqlite3_finalize(stmt_); }

    void bindText(int index, std::string_view text) override {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void bindInteger(int index, int64_t value) override { sqlite3_bind_int64(stmt_, index, value); }
    void bindReal(int index, double value) override { sqlite3_bind_double(stmt_, index, value); }
    void bindNull(int index) override { sqlite3_bind_null(stmt_, index); }

    // False means either that the rows have ended or that the step failed; error is written only
    // on failure, so the caller has to look at it to tell which.
    bool step(DbError& error) override {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) error = errorOf(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
        return false;
    }
    // Clears the bindings as well, since sqlite3_reset() would keep the previous run's values.
    void reset() override {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    std::string text(int column) const override {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        // The length comes from SQLite rather than from a terminating zero, so text with embedded
        // zero bytes stays whole.
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                 : std::string();
    }
    int64_t integer(int column) const override { return sqlite3_column_int64(stmt_, column); }
    double real(int column) const override { return sqlite3_column_double(stmt_, column); }
    bool isNull(int column) const override {
        return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
    }

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

}  // namespace

SqliteDatabase::~SqliteDatabase() {
    if (db_) sqlite3_close_v2(db_);
}

bool SqliteDatabase::open(const std::string& path, int busyTimeoutMs, DbError& error) {
    int rc =
        sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // The handle is null when SQLite could not allocate it, and then only the code's general
        // description is available.
        error = errorOf(rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        return false;
    }
    // From here on result codes carry their extended form, which errorOf() reduces again.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    // WAL lets readers go on while one writer commits; NORMAL sync is durable across a crash of
    // the process (only a power cut may lose the last commits).
    return exec("PRAGMA journal_mode=WAL", error) && exec("PRAGMA synchronous=NORMAL", error) &&
           exec("PRAGMA foreign_keys=ON", error);
}

bool SqliteDatabase::exec(std::string_view sql, DbError& error) {
    if (!db_) {
        error = {DbFault::Other, "database not open"};
        return false;
    }
    char* message = nullptr;
    // sqlite3_exec() needs a zero-terminated string, which a string_view doesn't promise, hence
    // the copy.
    int rc = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    error = errorOf(rc, message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return false;
}

std::unique_ptr<StatementBackend> SqliteDatabase::prepare(std::string_view sql, DbError& error) {
    if (!db_) {
        error = {DbFault::Other, "database not open"};
        return nullptr;
    }
    sqlite3_stmt* stmt = nullptr;
    // The length is passed explicitly, so this view needs no terminating zero.
    int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        error = errorOf(rc, sqlite3_errmsg(db_));
        return nullptr;
    }
    return std::make_unique<SqliteStatement>(db_, stmt);
}

}  // namespace hh::accounts
