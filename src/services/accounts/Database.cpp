/*
 * Chooses a database backend by the form of its name and wraps prepared statements and write
 * transactions around it. A caller prepares a statement, binds values, steps with next() and then
 * asks failed(), since false from next() means either the end of the rows or an error. A failed
 * statement does not step again until reset() clears its error. A transaction that began but did
 * not commit is rolled back by its destructor.
 */
#include "Database.h"

#include "PostgresDatabase.h"
#include "SqliteDatabase.h"

namespace hh::accounts {

bool isPostgresUrl(std::string_view nameOrUrl) {
    return nameOrUrl.starts_with("postgresql://") || nameOrUrl.starts_with("postgres://");
}

std::string printableDatabaseName(std::string_view nameOrUrl) {
    if (!isPostgresUrl(nameOrUrl)) return std::string(nameOrUrl);
    size_t start = nameOrUrl.find("://") + 3;
    // The user part ends at the authority's last '@' (a password may hold '@' itself).
    std::string_view authority = nameOrUrl.substr(start, nameOrUrl.find('/', start) - start);
    size_t at = authority.rfind('@');
    size_t colon = authority.find(':');
    // A first colon behind the '@' introduces the port, so a URL without a password comes back
    // unchanged.
    if (at == std::string_view::npos || colon == std::string_view::npos || colon > at)
        return std::string(nameOrUrl);
    return std::string(nameOrUrl.substr(0, start + colon + 1)) + "***" +
           std::string(nameOrUrl.substr(start + at));
}

std::unique_ptr<Database> openDatabase(const std::string& nameOrUrl, int busyTimeoutMs,
                                       DbError& error) {
    if (isPostgresUrl(nameOrUrl)) {
        auto db = std::make_unique<PostgresDatabase>();
        if (!db->open(nameOrUrl, busyTimeoutMs, error)) return nullptr;
        return db;
    }
    auto db = std::make_unique<SqliteDatabase>();
    if (!db->open(nameOrUrl, busyTimeoutMs, error)) return nullptr;
    return db;
}

Statement::Statement(Database& db, std::string_view sql) : backend_(db.prepare(sql, error_)) {
    if (!backend_ && error_.fault == DbFault::None) error_ = {DbFault::Other, "not prepared"};
}

Statement& Statement::bind(int index, std::string_view text) {
    if (backend_) backend_->bindText(index, text);
    return *this;
}

Statement& Statement::bind(int index, int64_t value) {
    if (backend_) backend_->bindInteger(index, value);
    return *this;
}

Statement& Statement::bind(int index, double value) {
    if (backend_) backend_->bindReal(index, value);
    return *this;
}

Statement& Statement::bindNull(int index) {
    if (backend_) backend_->bindNull(index);
    return *this;
}

bool Statement::next() {
    if (!backend_ || failed()) return false;
    return backend_->step(error_);
}

// Without a backend the error stays, or an unprepared statement would look like one that found no
// rows.
void Statement::reset() {
    if (!backend_) return;
    backend_->reset();
    error_ = {};
}

Transaction::Transaction(Database& db) : db_(db) {
    began_ = db_.beginWrite(error_);
}

Transaction::~Transaction() {
    if (began_ && !done_) db_.rollbackWrite();
}

bool Transaction::commit() {
    if (!began_ || done_) return false;
    if (!db_.commitWrite(error_)) return false;  // still open: the destructor rolls back
    done_ = true;
    return true;
}

}  // namespace hh::accounts
