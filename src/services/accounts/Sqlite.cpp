/*
 * Wraps the SQLite C API in a connection, a prepared statement and a transaction guard. A
 * statement remembers its first failure instead of reporting it at once, so callers can chain
 * bind() calls, loop on next() and then check failed(). Error texts are read from the shared
 * connection handle, so error() should be called before other work on that connection replaces
 * them.
 */
#include "Sqlite.h"

namespace hh::accounts {

SqliteDatabase::~SqliteDatabase() {
    // sqlite3_close_v2 puts off the real close until statements still open on the connection are
    // finalized.
    if (db_) sqlite3_close_v2(db_);
}

DbError SqliteDatabase::lastError() const {
    if (!db_) return {SQLITE_CANTOPEN, "database not open"};
    return {sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)};
}

bool SqliteDatabase::open(const std::string& path, int busyTimeoutMs, DbError& error) {
    int rc =
        sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite normally hands back a handle even when opening fails. It stays in db_, where
        // lastError() reads the reason and the destructor closes it.
        error = lastError();
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    // WAL lets readers go on while one writer commits; NORMAL sync is durable across a crash of
    // the process (only a power cut may lose the last commits).
    return exec("PRAGMA journal_mode=WAL", error) && exec("PRAGMA synchronous=NORMAL", error) &&
           exec("PRAGMA foreign_keys=ON", error);
}

bool SqliteDatabase::exec(std::string_view sql, DbError& error) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    // The message is copied into the error before sqlite3_free() releases SQLite's buffer.
    error = {rc, message ? message : sqlite3_errstr(rc)};
    sqlite3_free(message);
    return false;
}

// A failed prepare leaves stmt_ null and failed_ set: bind() then does nothing, next() returns
// false and error() gives the reason.
Statement::Statement(SqliteDatabase& db, std::string_view sql) : db_(db) {
    code_ = db.handle() ? sqlite3_prepare_v2(db.handle(), sql.data(), static_cast<int>(sql.size()),
                                             &stmt_, nullptr)
                        : SQLITE_MISUSE;
    failed_ = code_ != SQLITE_OK;
}

Statement::~Statement() {
    if (stmt_) sqlite3_finalize(stmt_);
}

Statement& Statement::bind(int index, std::string_view text) {
    if (stmt_)
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bind(int index, int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

Statement& Statement::bind(int index, double value) {
    if (stmt_) sqlite3_bind_double(stmt_, index, value);
    return *this;
}

Statement& Statement::bindNull(int index) {
    if (stmt_) sqlite3_bind_null(stmt_, index);
    return *this;
}

bool Statement::next() {
    if (!stmt_ || failed_) return false;
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    // SQLITE_DONE is the normal end of the rows; other codes mark the statement failed, and next()
    // won't step it again until reset().
    if (rc != SQLITE_DONE) {
        failed_ = true;
        code_ = sqlite3_extended_errcode(db_.handle());
    }
    return false;
}

void Statement::reset() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    // sqlite3_reset() alone keeps the old bindings, so they are cleared separately and unbound
    // parameters read as NULL on the next run.
    sqlite3_clear_bindings(stmt_);
    failed_ = false;
    code_ = SQLITE_OK;
}

DbError Statement::error() const {
    if (!failed_) return {};
    return {code_, db_.handle() ? sqlite3_errmsg(db_.handle()) : sqlite3_errstr(code_)};
}

std::string Statement::text(int column) const {
    // The text must be fetched before its length, because sqlite3_column_text() may convert the
    // value and change the byte count. NULL becomes an empty string; isNull() tells the two apart.
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
             : std::string();
}

int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(stmt_, column);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

Transaction::Transaction(SqliteDatabase& db) : db_(db) {
    // IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not
    // at a later statement.
    began_ = db_.exec("BEGIN IMMEDIATE", error_);
}

Transaction::~Transaction() {
    if (began_ && !done_) {
        DbError ignored;
        db_.exec("ROLLBACK", ignored);
    }
}

bool Transaction::commit() {
    if (!began_ || done_) return false;
    if (!db_.exec("COMMIT", error_)) return false;  // still open: the destructor rolls back
    done_ = true;
    return true;
}

}  // namespace hh::accounts
