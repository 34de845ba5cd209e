/*
 * Keeps friend requests and friendships in two tables and moves a pair of accounts from one to the
 * other. request() writes a pending row, answer() settles it and on acceptance adds the friendship
 * in both directions within the same write. Because remove() deletes both directions too, list(),
 * check() and request() need to look only at the caller's own rows. Reads hold the shared mutex,
 * while changes go through a WriteScope and return before its commit() when a step fails.
 */
#include "FriendStore.h"

#include <algorithm>
#include <array>

#include "Migrations.h"

namespace hh::accounts {

namespace {

// The pair in UNIQUE is ordered: Ann's request to Bob and Bob's to Ann are separate rows and can
// both be pending. The upsert in request() relies on this constraint as its conflict target.
constexpr std::array<std::string_view, 1> kSchema = {
    "CREATE TABLE friend_requests("
    " id INTEGER PRIMARY KEY,"
    " sender TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
    " addressee TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
    " status INTEGER NOT NULL,"
    " created_at INTEGER NOT NULL,"
    " UNIQUE(sender, addressee));"
    "CREATE INDEX friend_requests_by_addressee ON friend_requests(addressee, status);"
    // One row per direction, so a list is one indexed range.
    "CREATE TABLE friendships("
    " owner TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
    " other TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
    " since INTEGER NOT NULL,"
    " PRIMARY KEY(owner, other));",
};

// Gives the same answer for an unknown id and for someone else's request, so a caller cannot tell
// which ids exist.
Outcome noRequest() {
    return Outcome::fail(Status::NotFound, "no_request", "no such request addressed to you");
}

}  // namespace

FriendStore::FriendStore(SharedDatabase& shared, AccountStore::Clock now)
    : shared_(shared), now_(std::move(now)) {}

bool FriendStore::migrate(SqliteDatabase& db, DbError& error) {
    return accounts::migrate(db, "friends", kSchema, error);
}

// Out-of-range paging is corrected, not refused: limit 500 with from -3 reads at most 100 rows
// from the start, and limit 0 gives an empty list. The second sort key keeps the order fixed
// between pages when friendships share a timestamp.
Result<std::vector<Friend>> FriendStore::list(const Account& caller, int from, int limit) {
    // Declared before the statement, so the statement is destroyed while the mutex is still held.
    std::lock_guard lock(shared_.mutex);
    Statement q(shared_.db,
                "SELECT f.other, a.nickname FROM friendships f JOIN accounts a ON a.id = f.other "
                "WHERE f.owner = ?1 ORDER BY f.since, f.other LIMIT ?2 OFFSET ?3");
    // The int64_t conversions choose the integer overload; a plain int would match int64_t and
    // double equally well and not compile.
    q.bind(1, caller.objectId)
        .bind(2, int64_t{std::clamp(limit, 0, 100)})
        .bind(3, int64_t{std::max(from, 0)});
    std::vector<Friend> out;
    while (q.next()) out.push_back({q.text(0), q.text(1)});
    if (q.failed()) return databaseFailure(q.error());
    return out;
}

Result<FriendRequest> FriendStore::request(const Account& caller, std::string_view addressee) {
    if (addressee == caller.objectId)
        return Outcome::fail(Status::BadRequest, "self", "you cannot befriend yourself");
    WriteScope w(shared_);
    if (!w.began()) return databaseFailure(w.beginError());
    {
        // Checked first so that an unknown addressee is reported as not found and not as a
        // database failure from the foreign key.
        Statement exists(w.db(), "SELECT 1 FROM accounts WHERE id = ?1");
        exists.bind(1, addressee);
        if (!exists.next())
            return exists.failed()
                       ? databaseFailure(exists.error())
                       : Outcome::fail(Status::NotFound, "no_account", "no such account");
    }
    {
        Statement friends(w.db(), "SELECT 1 FROM friendships WHERE owner = ?1 AND other = ?2");
        friends.bind(1, caller.objectId).bind(2, addressee);
        if (friends.next())
            return Outcome::fail(Status::Conflict, "already_friends", "you are friends already");
        if (friends.failed()) return databaseFailure(friends.error());
    }
    // A declined or answered request may be sent again; a pending one stays as it is.
    Statement upsert(w.db(),
                     "INSERT INTO friend_requests(sender, addressee, status, created_at) "
                     "VALUES(?1, ?2, 1, ?3) ON CONFLICT(sender, addressee) DO UPDATE SET "
                     "status = 1, created_at = excluded.created_at WHERE status <> 1 "
                     "RETURNING id");
    upsert.bind(1, caller.objectId).bind(2, addressee).bind(3, now_());
    FriendRequest r;
    // No row without an error means the conflicting request has status 1, so the WHERE skipped the
    // update. A declined request (3), or an accepted one (2) whose friendship was removed later,
    // becomes pending again under its old id with a new time.
    if (!upsert.next()) {
        if (upsert.failed()) return databaseFailure(upsert.error());
        return Outcome::fail(Status::Conflict, "request_pending", "a request is pending already");
    }
    r.id = upsert.integer(0);
    // Steps past the returned row to finish the statement, as SQLite refuses to commit while a
    // writing statement is still in progress.
    upsert.next();
    if (!w.commit()) return databaseFailure(w.commitError());
    r.sender = caller.objectId;
    r.senderNickname = caller.nickname;
    r.addressee = std::string(addressee);
    return Result<FriendRequest>(std::move(r), Status::Created);
}

// An unknown status matches nothing and gives an empty list. A request sent again moves to the
// end, because request() renews its created_at.
Result<std::vector<FriendRequest>> FriendStore::incoming(const Account& caller, int status,
                                                         int from, int limit) {
    std::lock_guard lock(shared_.mutex);
    Statement q(shared_.db,
                "SELECT r.id, r.sender, a.nickname, r.status FROM friend_requests r "
                "JOIN accounts a ON a.id = r.sender WHERE r.addressee = ?1 AND r.status = ?2 "
                "ORDER BY r.created_at, r.id LIMIT ?3 OFFSET ?4");
    q.bind(1, caller.objectId)
        .bind(2, int64_t{status})
        .bind(3, int64_t{std::clamp(limit, 0, 100)})
        .bind(4, int64_t{std::max(from, 0)});
    std::vector<FriendRequest> out;
    while (q.next())
        out.push_back(
            {q.integer(0), q.text(1), q.text(2), caller.objectId, static_cast<int>(q.integer(3))});
    if (q.failed()) return databaseFailure(q.error());
    return out;
}

// Shared by accept() and decline(). Only a pending request addressed to the caller matches, so
// answering the same request twice gives noRequest() the second time.
Outcome FriendStore::answer(const Account& caller, int64_t requestId, bool accept) {
    WriteScope w(shared_);
    if (!w.began()) return databaseFailure(w.beginError());
    std::string sender;
    {
        Statement q(w.db(),
                    "SELECT sender FROM friend_requests "
                    "WHERE id = ?1 AND addressee = ?2 AND status = 1");
        q.bind(1, requestId).bind(2, caller.objectId);
        if (!q.next()) return q.failed() ? databaseFailure(q.error()) : noRequest();
        sender = q.text(0);
    }
    // The status and the friendship rows share one commit, so a request is not left accepted
    // without its friendship.
    Statement mark(w.db(), "UPDATE friend_requests SET status = ?2 WHERE id = ?1");
    mark.bind(1, requestId).bind(2, int64_t{accept ? kAccepted : kDeclined});
    if (!mark.run()) return databaseFailure(mark.error());
    if (accept) {
        // When Bob accepts Ann's request, this adds (Bob, Ann) and (Ann, Bob) with the same time.
        // If both had asked each other, accepting the second request finds the rows present and
        // keeps their first time.
        Statement both(w.db(),
                       "INSERT OR IGNORE INTO friendships(owner, other, since) "
                       "VALUES(?1, ?2, ?3), (?2, ?1, ?3)");
        both.bind(1, caller.objectId).bind(2, sender).bind(3, now_());
        if (!both.run()) return databaseFailure(both.error());
    }
    if (!w.commit()) return databaseFailure(w.commitError());
    return {};
}

Outcome FriendStore::accept(const Account& caller, int64_t requestId) {
    return answer(caller, requestId, true);
}

Outcome FriendStore::decline(const Account& caller, int64_t requestId) {
    return answer(caller, requestId, false);
}

// Works for any status and touches only the request: the sender can withdraw a pending one, and
// deleting an accepted one does not end the friendship.
Outcome FriendStore::deleteRequest(const Account& caller, int64_t requestId) {
    WriteScope w(shared_);
    if (!w.began()) return databaseFailure(w.beginError());
    Statement del(w.db(),
                  "DELETE FROM friend_requests WHERE id = ?1 AND (sender = ?2 OR addressee = ?2) "
                  "RETURNING id");
    del.bind(1, requestId).bind(2, caller.objectId);
    bool found = del.next();
    if (del.failed()) return databaseFailure(del.error());
    del.next();
    if (!found) return noRequest();
    if (!w.commit()) return databaseFailure(w.commitError());
    return {};
}

// Either friend can end the friendship, for both sides at once. The request row keeps its accepted
// status, which request() turns back to pending if the same sender asks again.
Outcome FriendStore::remove(const Account& caller, std::string_view friendId) {
    WriteScope w(shared_);
    if (!w.began()) return databaseFailure(w.beginError());
    Statement del(w.db(),
                  "DELETE FROM friendships WHERE (owner = ?1 AND other = ?2) "
                  "OR (owner = ?2 AND other = ?1)");
    del.bind(1, caller.objectId).bind(2, friendId);
    if (!del.run()) return databaseFailure(del.error());
    if (sqlite3_changes(w.db().handle()) == 0)
        return Outcome::fail(Status::NotFound, "not_friends", "you are not friends");
    if (!w.commit()) return databaseFailure(w.commitError());
    return {};
}

Result<bool> FriendStore::check(const Account& caller, std::string_view otherId) {
    std::lock_guard lock(shared_.mutex);
    Statement q(shared_.db, "SELECT 1 FROM friendships WHERE owner = ?1 AND other = ?2");
    q.bind(1, caller.objectId).bind(2, otherId);
    bool found = q.next();
    // A failed query must not pass for "not friends", so the error is tested before found is
    // returned. An unknown account id simply gives false.
    if (q.failed()) return databaseFailure(q.error());
    return found;
}

}  // namespace hh::accounts
