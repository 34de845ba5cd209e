#pragma once

#include <span>
#include <string_view>

#include "Sqlite.h"

namespace hh::accounts {

// Brings the named schema up to date: step i (1-based) runs once, in its own transaction,
// and the schema's version is recorded with it, so a failed step leaves the last good one.
bool migrate(SqliteDatabase& db, std::string_view schema, std::span<const std::string_view> steps,
             DbError& error);

}  // namespace hh::accounts
