/*
 * Applies the pending steps of a named schema in order and keeps its progress in the
 * schema_versions table. The stored version is the number of steps already applied, so it doubles
 * as the index of the next one to run. Steps must therefore keep their positions, and new ones
 * belong at the end of the list.
 */
#include "Migrations.h"

namespace hh::accounts {

bool migrate(Database& db, std::string_view schema, std::span<const SchemaStep> steps,
             DbError& error) {
    if (!db.exec("CREATE TABLE IF NOT EXISTS schema_versions("
                 "name TEXT PRIMARY KEY, version INTEGER NOT NULL)",
                 error))
        return false;
    int64_t version = 0;
    {
        Statement q(db, "SELECT version FROM schema_versions WHERE name = ?1");
        q.bind(1, schema);
        if (q.next()) version = q.integer(0);
        if (q.failed()) {
            error = q.error();
            return false;
        }
    }
    // With version 2 stored and four steps, this runs steps[2] and steps[3] and records 3, then 4;
    // a version at or past steps.size() runs nothing.
    for (size_t i = static_cast<size_t>(version); i < steps.size(); ++i) {
        Transaction t(db);
        if (!t.began()) {
            error = t.error();
            return false;
        }
        const SchemaStep& step = steps[i];
        if (!db.exec(db.dialect() == SqlDialect::Postgres ? step.postgres : step.sqlite, error))
            return false;
        Statement record(db,
                         "INSERT INTO schema_versions(name, version) VALUES(?1, ?2) "
                         "ON CONFLICT(name) DO UPDATE SET version = excluded.version");
        record.bind(1, schema).bind(2, static_cast<int64_t>(i + 1));
        if (!record.run()) {
            error = record.error();
            return false;
        }
        if (!t.commit()) {
            error = t.error();
            return false;
        }
    }
    return true;
}

}  // namespace hh::accounts
