// Counts the transactions a connection commits while it lives: for checks
// that a change reaches the file in one transaction and not in several.
#pragma once

#include "db/Database.h"

namespace brisvale {

class CommitCounter {
public:
    // Counts db's commits from now until the counter is destroyed; one
    // counter per connection at a time.
    explicit CommitCounter(Database& db);
    ~CommitCounter();
    CommitCounter(const CommitCounter&) = delete;
    CommitCounter& operator=(const CommitCounter&) = delete;

    int Count() const { return commits_; }
    void Clear() { commits_ = 0; }

private:
    Database& db_;
    int commits_ = 0;
};

}  // namespace brisvale
