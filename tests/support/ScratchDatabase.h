// A database of this program for one test, and the rows tests put into it,
// written as people write days and amounts.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "common/Variant.h"
#include "db/Database.h"
#include "support/TempFolder.h"

namespace brisvale::test {

// A fresh database file with every table, in a temporary folder removed with
// the object. Writes are not synced: a test's database need not survive a
// power cut, and every row synced to disk would make the fixtures slow.
class ScratchDatabase {
public:
    ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    Database& Db() { return *db_; }
    const std::filesystem::path& Path() const { return path_; }

private:
    TempFolder folder_;
    std::filesystem::path path_;
    std::unique_ptr<Database> db_;
};

// Turns a connection that something else opened (a DataStore) into one for
// tests: writes are not synced.
void UseForTests(Database& db);

// "YYYY-MM-DD" as the import stores a day (at midnight); a text that already
// carries a time of day stays as it is.
std::string StoredDay(const std::string& day);

// A bank account (bankOrCash "U") or cash desk ("P") of SzUcPokl.
void InsertAccount(Database& db, const std::string& code, const std::string& bankOrCash);

// A document due on day for amount (Czech form) in the table of an
// expected-payments type: 1 VFaktury, 2 KnihPohl, 3 own income, 5 PFaktury,
// 6 KnihZav, 7 own expense. Any other type throws.
void InsertDue(Database& db, int type, const std::string& day, const std::string& amount);

// A payment of account on day: type 11 into BankKnih, 12 into PoklKnih.
void InsertPayment(Database& db, int type, const std::string& account, const std::string& day,
                   const std::string& amount);

// A summary row of table (SumTotal, SumOther by sum_type; SumBank, SumCash by
// account code as key); a null amount for amount nullptr.
void InsertSum(Database& db, const std::string& table, Variant key, const std::string& day, const char* amount);

// Every row of SumOther and SumTotal, sorted, one line each ("Other 3
// 2026-03-09 00:00:00 400000"), for comparing the sums of two databases.
std::string AllSumRows(Database& db);

}  // namespace brisvale::test
