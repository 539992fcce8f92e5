/*
 * Has SQLite call a hook at each commit, which adds to commits_ through a pointer; the destructor
 * unhooks it before that counter goes away.
 */
#include "db/CommitCounter.h"

#include <sqlite3.h>

namespace brisvale {

namespace {

int CountCommit(void* commits) {
    ++*static_cast<int*>(commits);
    return 0;  // the commit goes on
}

}  // namespace

CommitCounter::CommitCounter(Database& db) : db_(db) {
    sqlite3_commit_hook(db_.Handle(), CountCommit, &commits_);
}

CommitCounter::~CommitCounter() {
    sqlite3_commit_hook(db_.Handle(), nullptr, nullptr);
}

}  // namespace brisvale
