#pragma once

#include <span>
#include <string_view>

#include "Database.h"

namespace hh::accounts {

// One step of a schema, written once for each dialect.
struct SchemaStep {
    std::string_view sqlite;
    std::string_view postgres;
};

// Brings the named schema up to date: step i (1-based) runs once, in its own transaction,
// and the schema's version is recorded with it, so a failed step leaves the last good one.
bool migrate(Database& db, std::string_view schema, std::span<const SchemaStep> steps,
             DbError& error);

}  // namespace hh::accounts
