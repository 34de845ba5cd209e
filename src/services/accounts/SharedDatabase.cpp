/*
 * Turns a database error into an Unavailable outcome whose code separates busy and full from the
 * rest; only the remaining case includes the database's own message.
 */
#include "SharedDatabase.h"

namespace hh::accounts {

Outcome databaseFailure(const DbError& error) {
    if (error.busy())
        return Outcome::fail(Status::Unavailable, "database_busy",
                             "the database is busy; try again");
    if (error.full())
        return Outcome::fail(Status::Unavailable, "database_full",
                             "the database is full; try again later");
    return Outcome::fail(Status::Unavailable, "database_error", "database error: " + error.message);
}

}  // namespace hh::accounts
