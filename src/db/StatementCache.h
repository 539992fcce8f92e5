// Prepared statements kept for reuse on one connection, keyed by their SQL
// text. Reading a value through a kept statement costs a reset and new
// bindings instead of a parse and a plan, which is most of the work of a
// query that reads one row through an index.
//
// A statement is lent for one use: the lease resets it and clears its
// bindings when it ends, so a kept statement never holds a read open
// between uses. The same SQL lent twice at once gets a second statement of
// its own for the second lease.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "db/Database.h"

namespace brisvale {

class StatementCache {
public:
    // Keeps at most capacity statements for connection db, which must stay
    // open as long as the cache. Beyond that the idle statements are
    // finalised before a new one is kept: SQL built from varying text would
    // otherwise grow the cache without end. The statements watch state, the
    // connection's transactions (see Statement), when given.
    explicit StatementCache(sqlite3* db, TransactionState* state = nullptr, std::size_t capacity = 64);
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // One use of a statement. Not copyable; must end before the cache does.
    class Lease {
    public:
        ~Lease();
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&&) = delete;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        Statement& operator*() const { return *statement_; }
        Statement* operator->() const { return statement_; }

    private:
        friend class StatementCache;
        Lease(Statement* statement, bool* inUse, std::unique_ptr<Statement> own);

        Statement* statement_;
        bool* inUse_;                     // the kept statement's flag, or null
        std::unique_ptr<Statement> own_;  // a statement of this lease alone
    };

    // The statement for sql, ready for bindings: a kept one when there is
    // one that is not lent, else a new one (kept when sql is not lent out
    // already). Throws Error when sql does not prepare.
    Lease Get(std::string_view sql);

    // How many statements are kept.
    std::size_t Size() const { return entries_.size(); }

    // Finalises every kept statement. Precondition: none is lent.
    void Clear() { entries_.clear(); }

private:
    // A map's elements keep their addresses while it grows, so a lease may
    // point into one until it ends; only idle entries are ever erased.
    struct Entry {
        Statement statement;
        bool inUse = false;
    };

    sqlite3* db_;
    TransactionState* state_;
    std::size_t capacity_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace brisvale
