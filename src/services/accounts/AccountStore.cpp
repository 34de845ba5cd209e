/*
 * Keeps accounts and their sessions in SQL and turns a password, a device key or a session token
 * into an account. Both sign-in paths and sign-up end in openSession, which stores a session and
 * then has issueTicket make the short text that carries the player's id and name. Session tokens
 * and device keys are stored only as SHA-256 hashes, passwords as salted-cost hashes made by the
 * realtime helpers. Reads hold the shared mutex in small blocks that end before a write scope
 * starts, and slow password hashing stays outside them.
 */
#include "AccountStore.h"

#include <array>
#include <chrono>

#include "Migrations.h"
#include "Secrets.h"
#include "platform/net/protocol/SessionTicket.h"
#include "services/realtime/PasswordHash.h"

namespace hh::accounts {

namespace {

// One step in two dialects, SQLite first and Postgres second, building the same tables. Times are
// BIGINT in the second because a Postgres INTEGER has only 32 bits. The user name may be NULL, and
// a unique index admits many NULLs, so device accounts without a name can coexist.
constexpr std::array<SchemaStep, 1> kSchema = {{
    {"CREATE TABLE accounts("
     " id TEXT PRIMARY KEY,"
     " username TEXT UNIQUE COLLATE NOCASE,"
     " password_hash TEXT,"
     " device_key_hash TEXT UNIQUE,"
     " nickname TEXT NOT NULL DEFAULT '',"
     " avatar TEXT NOT NULL DEFAULT '',"
     " created_at INTEGER NOT NULL);"
     "CREATE TABLE sessions("
     " token_hash TEXT PRIMARY KEY,"
     " account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
     " expires_at INTEGER NOT NULL);"
     "CREATE INDEX sessions_by_account ON sessions(account_id);",
     // User names are unique whatever their case, as SQLite's NOCASE column makes them.
     "CREATE TABLE accounts("
     " id TEXT PRIMARY KEY,"
     " username TEXT,"
     " password_hash TEXT,"
     " device_key_hash TEXT UNIQUE,"
     " nickname TEXT NOT NULL DEFAULT '',"
     " avatar TEXT NOT NULL DEFAULT '',"
     " created_at BIGINT NOT NULL);"
     "CREATE UNIQUE INDEX accounts_by_username ON accounts(lower(username));"
     "CREATE TABLE sessions("
     " token_hash TEXT PRIMARY KEY,"
     " account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
     " expires_at BIGINT NOT NULL);"
     "CREATE INDEX sessions_by_account ON sessions(account_id);"},
}};

int64_t systemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Outcome invalid(std::string code, std::string message) {
    return Outcome::fail(Status::BadRequest, std::move(code), std::move(message));
}

Outcome bannedOutcome() {
    return Outcome::fail(Status::Banned, "banned", "this account is banned");
}

// An unknown name and a wrong password share this one answer, so the reply does not tell which
// user names exist.
Outcome wrongCredentials() {
    return Outcome::fail(Status::Unauthorized, "wrong_credentials", "wrong user name or password");
}

Account accountFrom(const Statement& q) {
    // Columns are read by position: a query that feeds this must select id, user name, nickname
    // and avatar first, in that order. signIn adds the password hash as column 4.
    return {q.text(0), q.text(1), q.text(2), q.text(3)};
}

// UTF-8 decode that rejects overlong forms, surrogates and controls; counts characters.
std::optional<size_t> countCharacters(std::string_view s) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++count) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length: 110 means two bytes, 1110 three and 11110
        // four. A continuation byte in this place gets 0 and is refused, and so is a sequence cut
        // off by the end of the text.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) return std::nullopt;
        // The mask keeps the lead byte's payload, 0x0f for three bytes. The bytes E7 8E A9 give 7,
        // then 0x1CE, then 0x73A9, which counts as one character.
        uint32_t cp = len == 1 ? c : c & (0x7f >> len);
        for (size_t k = 1; k < len; ++k) {
            auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xc0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (d & 0x3f);
        }
        // The smallest code point that needs each length. C0 80 decodes to 0, below the 0x80 of
        // two bytes, and is refused as overlong.
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return std::nullopt;
        if (cp < 0x20 || cp == 0x7f) return std::nullopt;
        i += len;
    }
    return count;
}

}  // namespace

bool validUsername(std::string_view name) {
    if (name.size() < 3 || name.size() > 32) return false;
    // The cast matters: passing a negative char to isalnum is undefined, and bytes above 0x7f are
    // negative where char is signed.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-'))
            return false;
    return true;
}

bool validPassword(std::string_view password) {
    return password.size() >= 6 && password.size() <= 128;
}

bool validNickname(std::string_view nickname) {
    auto n = countCharacters(nickname);
    // The limit counts code points, not bytes, so 16 Chinese characters fit although they take 48
    // bytes.
    return n && *n >= 1 && *n <= 16;
}

bool validDeviceKey(std::string_view key) {
    if (key.size() != 64) return false;
    for (char c : key)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// An empty clock is replaced by the system's. dummyHash_ is made with the same iteration count as
// real passwords, so checking against it costs the same; it reads rules_, which therefore has to
// be declared before it in the class.
AccountStore::AccountStore(SharedDatabase& shared, AccountRules rules, BanCheck banned, Clock now)
    : shared_(shared),
      rules_(std::move(rules)),
      banned_(std::move(banned)),
      now_(now ? std::move(now) : Clock(systemSeconds)),
      dummyHash_(realtime::hashPassword("not a password", rules_.passwordIterations)) {}

bool AccountStore::migrate(Database& db, DbError& error) {
    return accounts::migrate(db, "accounts", kSchema, error);
}

Result<SignedIn> AccountStore::signUp(std::string_view username, std::string_view password,
                                      std::string_view nickname) {
    if (!validUsername(username))
        return invalid("bad_username", "user names have 3-32 letters, digits, '_', '.' or '-'");
    if (!validPassword(password)) return invalid("bad_password", "passwords have 6-128 bytes");
    if (!nickname.empty() && !validNickname(nickname))
        return invalid("bad_nickname", "nicknames have 1-16 characters");
    // Hashing is slow on purpose and is done before the write scope, so other requests do not wait
    // for it.
    std::string hash = realtime::hashPassword(password, rules_.passwordIterations);
    Account account{randomHex(12), std::string(username),
                    std::string(nickname.empty() ? username : nickname), ""};
    {
        WriteScope w(shared_);
        if (!w.began()) return databaseFailure(w.beginError());
        Statement insert(w.db(),
                         "INSERT INTO accounts(id, username, password_hash, nickname, created_at) "
                         "VALUES(?1, ?2, ?3, ?4, ?5)");
        insert.bind(1, account.objectId)
            .bind(2, account.username)
            .bind(3, hash)
            .bind(4, account.nickname)
            .bind(5, now_());
        // No query looks for the name beforehand. The unique index decides, so of two sign-ups for
        // one name at the same moment one inserts and the other gets the conflict.
        if (!insert.run()) {
            if (insert.error().constraint())
                return Outcome::fail(Status::Conflict, "username_taken", "this user name is taken");
            return databaseFailure(insert.error());
        }
        if (!w.commit()) return databaseFailure(w.commitError());
    }
    // The block above has ended the account's write by now; openSession starts a write scope of
    // its own.
    return openSession(account, Status::Created);
}

Result<SignedIn> AccountStore::signIn(std::string_view username, std::string_view password) {
    if (!validUsername(username) || password.size() > 128) {
        // A name that cannot exist still costs one password check, as a real one would. The
        // password is cut to 128 bytes to bound that work.
        realtime::verifyPassword(password.substr(0, 128), dummyHash_);
        return wrongCredentials();
    }
    Account account;
    std::string stored;
    {
        std::lock_guard lock(shared_.mutex);
        // Names match whatever their case. Postgres compares lower-cased forms, the same
        // expression its unique index is built on; in SQLite the column's NOCASE collation does
        // it.
        Statement q(shared_.db(),
                    shared_.dialect() == SqlDialect::Postgres
                        ? "SELECT id, username, nickname, avatar, password_hash FROM accounts "
                          "WHERE lower(username) = lower(?1)"
                        : "SELECT id, username, nickname, avatar, password_hash FROM accounts "
                          "WHERE username = ?1");
        q.bind(1, username);
        if (q.next()) {
            account = accountFrom(q);
            // next() is false both when no row matches and when the query fails, so failed() has
            // to tell the two apart; otherwise a database error would pass for an unknown name.
            stored = q.text(4);
        } else if (q.failed()) {
            return databaseFailure(q.error());
        }
    }
    // With no stored hash the dummy is checked in its place to spend the same time, and the result
    // is then ignored, because an empty stored hash is refused whatever the match says.
    bool match = realtime::verifyPassword(password, stored.empty() ? dummyHash_ : stored);
    if (stored.empty() || !match) return wrongCredentials();
    // The ban is checked after the password, so only someone who knows the password learns of it.
    if (banned_ && banned_(account.objectId)) return bannedOutcome();
    return openSession(account, Status::Ok);
}

Result<SignedIn> AccountStore::signInDevice(std::string_view deviceKey, std::string_view nickname) {
    if (!validDeviceKey(deviceKey))
        return invalid("bad_device_key", "a device key is 64 hex digits");
    if (!nickname.empty() && !validNickname(nickname))
        return invalid("bad_nickname", "nicknames have 1-16 characters");
    // The lookup and the unique column both work on the hash, so the key itself is never written
    // to the database.
    std::string keyHash = sha256Hex(deviceKey);
    Account account;
    Status status = Status::Ok;
    // A known device (every start but the first) needs no write before its session.
    {
        std::lock_guard lock(shared_.mutex);
        Statement q(shared_.db(),
                    "SELECT id, '', nickname, avatar FROM accounts WHERE device_key_hash = ?1");
        q.bind(1, keyHash);
        if (q.next()) account = accountFrom(q);
        if (q.failed()) return databaseFailure(q.error());
    }
    if (account.objectId.empty()) {
        WriteScope w(shared_);
        if (!w.began()) return databaseFailure(w.beginError());
        // Asks again inside the write scope: another request with the same key may have created
        // the account since the first query, and inserting blindly would then break the unique key
        // hash.
        Statement q(w.db(),
                    "SELECT id, username, nickname, avatar FROM accounts "
                    "WHERE device_key_hash = ?1");
        q.bind(1, keyHash);
        if (q.next()) {
            account = accountFrom(q);
            // Matches the first query, which selects an empty user name, so the result is the same
            // whichever query found the device.
            account.username.clear();
        } else if (q.failed()) {
            return databaseFailure(q.error());
        } else {
            account.objectId = randomHex(12);
            // The nickname counts only for a new account; a known device keeps its stored one. The
            // default adds four digits of the id, so an id starting with 3fa9 gives 玩家3fa9, six
            // characters and within the limit.
            account.nickname =
                nickname.empty() ? "玩家" + account.objectId.substr(0, 4) : std::string(nickname);
            Statement insert(w.db(),
                             "INSERT INTO accounts(id, device_key_hash, nickname, created_at) "
                             "VALUES(?1, ?2, ?3, ?4)");
            insert.bind(1, account.objectId).bind(2, keyHash).bind(3, account.nickname);
            insert.bind(4, now_());
            if (!insert.run()) return databaseFailure(insert.error());
            if (!w.commit()) return databaseFailure(w.commitError());
            status = Status::Created;
        }
    }
    if (banned_ && banned_(account.objectId)) return bannedOutcome();
    return openSession(account, status);
}

Result<SignedIn> AccountStore::openSession(const Account& account, Status status) {
    SignedIn out;
    out.account = account;
    // The plain token exists only in this result. The table gets its hash, so a lost token cannot
    // be read back and a new sign-in is needed.
    out.sessionToken = randomHex(32);
    out.sessionExpiresAt = now_() + rules_.sessionSeconds;
    {
        WriteScope w(shared_);
        if (!w.began()) return databaseFailure(w.beginError());
        // Each sign-in clears the account's expired sessions, which keeps the table from growing;
        // sessions still running on other devices stay. Both statements share one commit.
        Statement prune(w.db(), "DELETE FROM sessions WHERE account_id = ?1 AND expires_at <= ?2");
        prune.bind(1, account.objectId).bind(2, now_());
        Statement insert(w.db(),
                         "INSERT INTO sessions(token_hash, account_id, expires_at) "
                         "VALUES(?1, ?2, ?3)");
        insert.bind(1, sha256Hex(out.sessionToken))
            .bind(2, account.objectId)
            .bind(3, out.sessionExpiresAt);
        if (!prune.run()) return databaseFailure(prune.error());
        if (!insert.run()) return databaseFailure(insert.error());
        if (!w.commit()) return databaseFailure(w.commitError());
    }
    auto ticket = issueTicket(account, account.nickname);
    // A sign-in without a ticket counts as failed, so the ban and secret checks in issueTicket
    // apply to every way of signing in.
    if (!ticket.ok()) return ticket.outcome;
    out.ticket = ticket.value;
    return Result<SignedIn>(std::move(out), status);
}

Outcome AccountStore::signOut(std::string_view sessionToken) {
    WriteScope w(shared_);
    if (!w.began()) return databaseFailure(w.beginError());
    Statement del(w.db(), "DELETE FROM sessions WHERE token_hash = ?1");
    // The hash is the table's key, so this ends one session and leaves the account's others alone.
    del.bind(1, sha256Hex(sessionToken));
    if (!del.run()) return databaseFailure(del.error());
    if (!w.commit()) return databaseFailure(w.commitError());
    return {};
}

Result<Account> AccountStore::authenticate(std::string_view sessionToken) {
    auto unauthorized = Outcome::fail(Status::Unauthorized, "no_session",
                                      "sign in first: the session is missing, wrong or expired");
    // Length is checked before any hashing or locking, so an oversized header costs neither.
    if (sessionToken.empty() || sessionToken.size() > 128) return unauthorized;
    std::lock_guard lock(shared_.mutex);
    Statement q(shared_.db(),
                "SELECT a.id, COALESCE(a.username, ''), a.nickname, a.avatar FROM sessions s "
                "JOIN accounts a ON a.id = s.account_id "
                "WHERE s.token_hash = ?1 AND s.expires_at > ?2");
    // A session ends at its expiry second: with expires_at 1000 it holds at 999 and no longer at
    // 1000. The pruning in openSession uses the opposite test, so it never removes a session that
    // would still be accepted here.
    q.bind(1, sha256Hex(sessionToken)).bind(2, now_());
    if (q.next()) return accountFrom(q);
    if (q.failed()) return databaseFailure(q.error());
    return unauthorized;
}

Result<Account> AccountStore::find(std::string_view objectId) {
    std::lock_guard lock(shared_.mutex);
    Statement q(shared_.db(),
                "SELECT id, COALESCE(username, ''), nickname, avatar FROM accounts WHERE id = ?1");
    q.bind(1, objectId);
    if (q.next()) return accountFrom(q);
    if (q.failed()) return databaseFailure(q.error());
    return Outcome::fail(Status::NotFound, "no_account", "no such account");
}

Result<Account> AccountStore::updateProfile(const Account& caller,
                                            std::optional<std::string> nickname,
                                            std::optional<std::string> avatar) {
    if (nickname && !validNickname(*nickname))
        return invalid("bad_nickname", "nicknames have 1-16 characters");
    // An empty avatar passes, since countCharacters returns 0 and not an empty optional; broken
    // UTF-8 and control characters are refused.
    if (avatar && (avatar->size() > 512 || !countCharacters(*avatar)))
        return invalid("bad_avatar", "an avatar is a text of at most 512 bytes");
    // The statement writes both columns, so a field that was not given is filled from the caller's
    // account and keeps its value.
    Account updated = caller;
    if (nickname) updated.nickname = *nickname;
    if (avatar) updated.avatar = *avatar;
    WriteScope w(shared_);
    if (!w.began()) return databaseFailure(w.beginError());
    Statement update(w.db(), "UPDATE accounts SET nickname = ?2, avatar = ?3 WHERE id = ?1");
    update.bind(1, caller.objectId).bind(2, updated.nickname).bind(3, updated.avatar);
    if (!update.run()) return databaseFailure(update.error());
    if (!w.commit()) return databaseFailure(w.commitError());
    return updated;
}

Result<Ticket> AccountStore::issueTicket(const Account& caller, std::string_view nickname) {
    if (!nickname.empty() && !validNickname(nickname))
        return invalid("bad_nickname", "nicknames have 1-16 characters");
    // Checked for each ticket, so a player banned during a running session gets no further ones.
    if (banned_ && banned_(caller.objectId)) return bannedOutcome();
    if (rules_.ticketSecret.empty())
        return Outcome::fail(Status::Unavailable, "no_ticket_secret",
                             "the service has no ticket secret");
    Ticket t;
    t.expiresAt = now_() + rules_.ticketSeconds;
    // A nickname given here goes into this ticket only and is not saved to the account. The expiry
    // inside the text is the same value the caller is told.
    t.text = net::issueTicket(
        {caller.objectId, std::string(nickname.empty() ? caller.nickname : nickname), t.expiresAt},
        rules_.ticketSecret);
    return t;
}

}  // namespace hh::accounts
