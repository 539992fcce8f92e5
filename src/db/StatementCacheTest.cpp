// Statements kept for reuse: one statement per SQL text while it is not in
// use, a fresh one for a second use at the same time, nothing held open
// between uses, a bound on how many are kept.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "db/StatementCache.h"
#include "support/TempFolder.h"

namespace brisvale {
namespace {

class StatementCacheTest : public testing::Test {
protected:
    StatementCacheTest() {
        Database::Create(folder_ / "db.mdb");
        db_ = std::make_unique<Database>(folder_ / "db.mdb");
        db_->Execute(
            "INSERT INTO SumTotal (sum_type, sum_date, sum_amount) VALUES (1, '2024-01-01 00:00:00', 10), "
            "(1, '2024-01-02 00:00:00', 20), (2, '2024-01-01 00:00:00', 30)");
    }

    std::int64_t LastAmount(StatementCache& cache, std::int64_t type) {
        const StatementCache::Lease statement =
            cache.Get("SELECT sum_amount FROM SumTotal WHERE sum_type = ? ORDER BY sum_date DESC LIMIT 1");
        statement->BindInt64(1, type);
        if (!statement->Step()) return -1;
        return sqlite3_column_int64(statement->Handle(), 0);
    }

    test::TempFolder folder_;
    std::unique_ptr<Database> db_;
};

TEST_F(StatementCacheTest, OneStatementServesEveryUseOfItsSqlWithFreshBindings) {
    StatementCache cache(db_->Handle());
    sqlite3_stmt* first = nullptr;
    {
        const StatementCache::Lease statement = cache.Get("SELECT count(*) FROM SumTotal WHERE sum_type = ?");
        first = statement->Handle();
        statement->BindInt64(1, 1);
        ASSERT_TRUE(statement->Step());
        EXPECT_EQ(sqlite3_column_int64(first, 0), 2);
    }
    // The use ended after its row: reset, so it holds no read open, and its
    // value no longer bound.
    EXPECT_EQ(sqlite3_stmt_busy(first), 0);
    {
        const StatementCache::Lease statement = cache.Get("SELECT count(*) FROM SumTotal WHERE sum_type = ?");
        EXPECT_EQ(statement->Handle(), first);
        ASSERT_TRUE(statement->Step());
        EXPECT_EQ(sqlite3_column_int64(first, 0), 0);  // NULL bound: no row matches
    }
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(LastAmount(cache, 1), 20);
    EXPECT_EQ(LastAmount(cache, 2), 30);
    EXPECT_EQ(LastAmount(cache, 3), -1);
    EXPECT_EQ(cache.Size(), 2u);
}

TEST_F(StatementCacheTest, TheSameSqlInUseTwiceGetsTwoStatements) {
    StatementCache cache(db_->Handle());
    const char* sql = "SELECT sum_amount FROM SumTotal WHERE sum_type = ? ORDER BY sum_date";
    const StatementCache::Lease outer = cache.Get(sql);
    outer->BindInt64(1, 1);
    ASSERT_TRUE(outer->Step());
    EXPECT_EQ(sqlite3_column_int64(outer->Handle(), 0), 10);
    {
        const StatementCache::Lease inner = cache.Get(sql);
        EXPECT_NE(inner->Handle(), outer->Handle());
        inner->BindInt64(1, 2);
        ASSERT_TRUE(inner->Step());
        EXPECT_EQ(sqlite3_column_int64(inner->Handle(), 0), 30);
    }
    // The outer use goes on where it was.
    ASSERT_TRUE(outer->Step());
    EXPECT_EQ(sqlite3_column_int64(outer->Handle(), 0), 20);
    EXPECT_FALSE(outer->Step());
    EXPECT_EQ(cache.Size(), 1u);
}

TEST_F(StatementCacheTest, KeepsAtMostItsCapacityAndNeverDropsAStatementInUse) {
    StatementCache cache(db_->Handle(), nullptr, 2);
    const StatementCache::Lease held = cache.Get("SELECT 1");
    for (int i = 2; i < 10; ++i) {
        const StatementCache::Lease statement = cache.Get("SELECT " + std::to_string(i));
        ASSERT_TRUE(statement->Step());
        EXPECT_EQ(sqlite3_column_int(statement->Handle(), 0), i);
        EXPECT_LE(cache.Size(), 2u);
    }
    ASSERT_TRUE(held->Step());
    EXPECT_EQ(sqlite3_column_int(held->Handle(), 0), 1);
}

TEST_F(StatementCacheTest, AKeptStatementFollowsChangesOfTheSchemaAndBadSqlIsNotKept) {
    StatementCache cache(db_->Handle());
    EXPECT_EQ(LastAmount(cache, 1), 20);
    db_->Execute("DROP INDEX SumTotal_Series");
    EXPECT_EQ(LastAmount(cache, 1), 20);
    db_->Execute("CREATE INDEX SumTotal_Series ON SumTotal (sum_type, sum_date)");
    EXPECT_EQ(LastAmount(cache, 1), 20);
    EXPECT_THROW(cache.Get("SELECT nothing FROM nowhere"), Error);
    EXPECT_EQ(cache.Size(), 1u);
}

// The database's own cache keeps its statements on the database's connection.
TEST_F(StatementCacheTest, TheDatabaseKeepsItsStatementsOnItsConnection) {
    StatementCache& cache = db_->Statements();
    EXPECT_EQ(LastAmount(cache, 2), 30);
    EXPECT_EQ(LastAmount(cache, 2), 30);
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_NE(sqlite3_next_stmt(db_->Handle(), nullptr), nullptr);
    cache.Clear();
    EXPECT_EQ(sqlite3_next_stmt(db_->Handle(), nullptr), nullptr);
}

}  // namespace
}  // namespace brisvale
