/*
 * Creates a database file in a temporary folder, opens it and fills it with rows through
 * parameterised inserts. The insert helpers choose table and columns from the type or table name,
 * and pass days through StoredDay and amounts through the Czech parser A, which throws on text
 * that is no amount. AllSumRows turns the summary tables back into text for comparison.
 */
#include "support/ScratchDatabase.h"

#include <stdexcept>

#include "series/GraphItem.h"
#include "support/Values.h"

namespace brisvale::test {

// path_ builds on folder_, which is declared before it. Members go in reverse order, so the
// connection in db_ closes before the folder is removed.
ScratchDatabase::ScratchDatabase() : path_(folder_ / "Brisvale.mdb") {
    Database::Create(path_);
    db_ = std::make_unique<Database>(path_);
    UseForTests(*db_);
}

void UseForTests(Database& db) {
    db.Execute("PRAGMA synchronous = OFF");
}

std::string StoredDay(const std::string& day) {
    // Only the length is looked at: ten characters, as in "2026-03-09", become "2026-03-09
    // 00:00:00", and any other text passes unchanged.
    return day.size() == 10 ? day + " 00:00:00" : day;
}

void InsertAccount(Database& db, const std::string& code, const std::string& bankOrCash) {
    db.Execute("INSERT INTO SzUcPokl (Zkrat, UcPokl, Popis) VALUES (?, ?, ?)",
               {code, bankOrCash, std::string("účet ") + code});
}

void InsertDue(Database& db, int type, const std::string& day, const std::string& amount) {
    const Variant when = StoredDay(day);
    switch (type) {
        case sum_type::kIssuedInvoices:
        case sum_type::kReceivedInvoices:
            db.Execute(std::string("INSERT INTO ") + (type == sum_type::kIssuedInvoices ? "VFaktury" : "PFaktury") +
                           " (Splatno, Proplatit) VALUES (?, ?)",
                       {when, A(amount)});
            return;
        case sum_type::kReceivables:
        case sum_type::kLiabilities:
            db.Execute(std::string("INSERT INTO ") + (type == sum_type::kReceivables ? "KnihPohl" : "KnihZav") +
                           " (DatSpl, UhZbyva) VALUES (?, ?)",
                       {when, A(amount)});
            return;
        case sum_type::kOwnIncomes:
        case sum_type::kOwnExpenses:
            db.Execute("INSERT INTO OwnCash (Prijem, Datum, Castka) VALUES (?, ?, ?)",
                       {VariantBool::From(type == sum_type::kOwnIncomes), when, A(amount)});
            return;
        default: throw std::invalid_argument("no documents of type " + std::to_string(type));
    }
}

void InsertPayment(Database& db, int type, const std::string& account, const std::string& day,
                   const std::string& amount) {
    // The type is checked before any SQL is built, since the choice below would take everything
    // but a bank account for a cash desk.
    if (type != sum_type::kBankAccounts && type != sum_type::kCashDesks) {
        throw std::invalid_argument("no payments of type " + std::to_string(type));
    }
    const bool bank = type == sum_type::kBankAccounts;
    db.Execute(std::string("INSERT INTO ") + (bank ? "BankKnih (Ucet" : "PoklKnih (Pokl") +
                   ", DatPlat, Celkem) VALUES (?, ?, ?)",
               {account, StoredDay(day), A(amount)});
}

void InsertSum(Database& db, const std::string& table, Variant key, const std::string& day, const char* amount) {
    // A table other than SumBank and SumCash is keyed by sum_type. Table and column names are
    // joined into the SQL because only values can be bound to the question marks.
    const std::string keyColumn = table == "SumBank" ? "Ucet" : table == "SumCash" ? "Pokl" : "sum_type";
    db.Execute("INSERT INTO " + table + " (" + keyColumn + ", sum_date, sum_amount) VALUES (?, ?, ?)",
               {std::move(key), StoredDay(day), amount ? Variant(A(amount)) : Variant(VariantNull{})});
}

std::string AllSumRows(Database& db) {
    std::string out;
    // Sorting by all four columns makes the text independent of the order in which the rows were
    // inserted.
    Statement rows = db.Prepare(
        "SELECT 'Other', sum_type, sum_date, sum_amount FROM SumOther UNION ALL "
        "SELECT 'Total', sum_type, sum_date, sum_amount FROM SumTotal ORDER BY 1, 2, 3, 4");
    while (rows.Step()) {
        for (int c = 0; c < 4; ++c) {
            out +=
                std::string(c ? " " : "") + (rows.TypeAt(c) == StoredType::Null ? std::string("NULL") : rows.TextAt(c));
        }
        out += "\n";
    }
    return out;
}

}  // namespace brisvale::test
