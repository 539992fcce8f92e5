/*
 * Lends out prepared statements by SQL text. Get marks a kept entry as lent and gives the lease
 * the entry's statement and flag; the lease's destructor resets the statement and clears the flag,
 * which makes the entry idle again. A lease without a flag owns its statement and leaves the map
 * alone.
 */
#include "db/StatementCache.h"

#include <sqlite3.h>

#include <utility>

namespace brisvale {

StatementCache::StatementCache(sqlite3* db, TransactionState* state, std::size_t capacity)
    : db_(db), state_(state), capacity_(capacity) {}

StatementCache::~StatementCache() = default;

StatementCache::Lease::Lease(Statement* statement, bool* inUse, std::unique_ptr<Statement> own)
    : statement_(statement), inUse_(inUse), own_(std::move(own)) {}

// Emptying the source's flag keeps its destructor from freeing the entry while the new lease still
// uses it.
StatementCache::Lease::Lease(Lease&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)),
      inUse_(std::exchange(other.inUse_, nullptr)),
      own_(std::move(other.own_)) {}

StatementCache::Lease::~Lease() {
    if (!inUse_) return;
    // A statement stopped after its first row still holds a read open;
    // the reset ends it, and no bound text outlives the use.
    sqlite3_reset(statement_->Handle());
    sqlite3_clear_bindings(statement_->Handle());
    *inUse_ = false;
}

StatementCache::Lease StatementCache::Get(std::string_view sql) {
    const std::string key(sql);
    const auto found = entries_.find(key);
    if (found != entries_.end()) {
        if (!found->second.inUse) {
            found->second.inUse = true;
            return Lease(&found->second.statement, &found->second.inUse, nullptr);
        }
        auto own = std::make_unique<Statement>(db_, sql, state_);
        Statement* statement = own.get();
        return Lease(statement, nullptr, std::move(own));
    }
    // Prepared before the eviction, so SQL that throws costs no kept statement.
    Statement statement(db_, sql, state_);
    if (entries_.size() >= capacity_) {
        // Drops every idle entry, not just one: at capacity 2 with one lent and one idle, the lent
        // one stays and the new one makes two.
        for (auto it = entries_.begin(); it != entries_.end();) {
            it = it->second.inUse ? std::next(it) : entries_.erase(it);
        }
    }
    Entry& entry = entries_.emplace(key, Entry{std::move(statement), true}).first->second;
    return Lease(&entry.statement, &entry.inUse, nullptr);
}

}  // namespace brisvale
