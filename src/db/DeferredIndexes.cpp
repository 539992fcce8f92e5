/*
 * Copies a table's index statements out of SQLite's schema, drops the indexes, and keeps the
 * statements in pending_ until Build or the destructor runs them again.
 */
#include "db/DeferredIndexes.h"

#include "common/Error.h"
#include "db/Database.h"

namespace brisvale {

DeferredIndexes::DeferredIndexes(Database& db, std::string_view table) : db_(db) {
    // Both lists are filled before the first drop, since SQLite refuses DROP INDEX while a SELECT
    // is still active on the connection.
    std::vector<std::string> names;
    std::vector<std::string> statements;
    {
        Statement rows = db.Prepare(
            "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? COLLATE NOCASE "
            "AND sql IS NOT NULL ORDER BY name");
        rows.BindText(1, table);
        while (rows.Step()) {
            names.emplace_back(rows.TextAt(0));
            statements.emplace_back(rows.TextAt(1));
        }
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        db.Execute("DROP INDEX " + QuoteIdentifier(names[i]));
        // Recorded as it goes, so a failure part way still builds what was dropped.
        pending_.push_back(std::move(statements[i]));
    }
}

DeferredIndexes::~DeferredIndexes() {
    for (const std::string& sql : pending_) {
        // Caught per statement, so one failure neither skips the rest nor leaves the destructor.
        try {
            db_.Execute(sql);
        } catch (const Error&) {
        }
    }
}

void DeferredIndexes::Build() {
    while (!pending_.empty()) {
        // Removed only after it succeeds, so a statement that throws stays in pending_.
        db_.Execute(pending_.back());
        pending_.pop_back();
    }
}

}  // namespace brisvale
