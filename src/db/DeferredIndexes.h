// The indexes of one table set aside for a bulk load: a million rows go in
// faster without index upkeep, and each index is then built once by sorting
// all of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brisvale {

class Database;

class DeferredIndexes {
public:
    // Drops every index of table that its statement in the file can build
    // again (not the automatic ones of constraints). Use inside a transaction
    // or savepoint, so that no crash can leave the table without its indexes
    // in the file. Throws Error; nothing is dropped then.
    DeferredIndexes(Database& db, std::string_view table);
    // Builds what Build has not built, ignoring failures: an index missing
    // after a failure is built again the next time the file is opened.
    ~DeferredIndexes();
    DeferredIndexes(const DeferredIndexes&) = delete;
    DeferredIndexes& operator=(const DeferredIndexes&) = delete;

    // Builds the dropped indexes again. Throws Error; the indexes not
    // built yet are left to the destructor.
    void Build();

private:
    Database& db_;
    std::vector<std::string> pending_;  // the statements of the indexes not built yet
};

}  // namespace brisvale
