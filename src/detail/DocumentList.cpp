/*
 * Turns a node of the category tree and a period into rows of display text. DocumentTableOf maps
 * the node's type to a table, ShapeOf gives that table's fields, day and account column, and
 * DocumentListQuery builds from them one condition shared by the row statement and the count.
 * FillDocumentList runs the count, then the rows, and reads them by position: the ID is column 0
 * and cell c is column c + 1. The headings, the field lists in ShapeOf and the cells must
 * therefore keep one order. Nothing is kept between calls.
 */
#include "detail/DocumentList.h"

#include "common/Error.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "graph/SeriesValues.h"
#include "series/GraphItem.h"
#include "series/SeriesCatalogue.h"

namespace brisvale {

namespace {

// The position is the column number used everywhere else: 7 and 9 are the amounts that
// DocumentColumnRightAligned names, so moving a heading means changing that function and every
// field list in ShapeOf.
constexpr std::array<const char*, kDocumentColumns> kHeadings = {
    "Č. dokl.",    "Var. symbol", "Zákazník",        "Bank. účet", "Vystaveno", "Plnění DPH", "Splatno",
    "Cena celkem", "Popis",       "Zbývá proplatit", "Středisko",  "Zakázka",   "Činnost",
};

// A column the table has no field for reads as NULL, so every statement has
// the same 14 columns and the reader needs no table of its own.
constexpr const char* kNone = "NULL";

// How a table fills the list: its fields for the 13 columns, the day the
// rows are chosen and ordered by, and what picks one account.
struct TableShape {
    const char* name;
    // In the order of kHeadings; kNone fills a place the table has no field for, so later columns
    // do not shift.
    std::array<const char*, kDocumentColumns> fields;
    const char* day;
    const char* account;  // nullptr for tables without accounts
};

// The names given here are pasted into the SQL text, because a statement cannot bind table or
// column names. They must stay constants of the program and never come from data.
TableShape ShapeOf(DocumentTable table) {
    switch (table) {
        case DocumentTable::VFaktury:
            return {"VFaktury",
                    {"Doklad", "VarSymbol", "O_NazevOb", "BankUcet", "Vystaveno", "PlnenoDPH", "Splatno", "KUhradeSDP",
                     "Popis", "Proplatit", "Stredisko", "Zakazka", "Cinnost"},
                    "Splatno",
                    nullptr};
        case DocumentTable::PFaktury:
            return {"PFaktury",
                    {"Doklad", "VarSymbol", "D_NazevOb", "BankUcet", "Vystaveno", "PlnenoDPH", "Splatno", "KUhradeSDP",
                     "Popis", "Proplatit", "Stredisko", "Zakazka", "Cinnost"},
                    "Splatno",
                    nullptr};
        case DocumentTable::KnihPohl:
        case DocumentTable::KnihZav:
            return {table == DocumentTable::KnihPohl ? "KnihPohl" : "KnihZav",
                    {"Doklad", "VarSym", "AdNazev", "BankUcet", "DatVyst", "DatPln", "DatSpl", "Celkem", "Popis",
                     "UhZbyva", "Stred", "Zakazka", "Cinnost"},
                    "DatSpl",
                    nullptr};
        case DocumentTable::BankKnih:
        case DocumentTable::PoklKnih: {
            const bool bank = table == DocumentTable::BankKnih;
            // The bank and cash books differ in name and account column only. They have no field
            // for the bank account (3) or the unpaid rest (9), and their payment day fills the due
            // day's column.
            return {bank ? "BankKnih" : "PoklKnih",
                    {"Doklad", "VarSym", "AdNazev", kNone, "DatVyst", "DatPln", "DatPlat", "Celkem", "Popis", kNone,
                     "Stred", "Zakazka", "Cinnost"},
                    "DatPlat",
                    bank ? "Ucet" : "Pokl"};
        }
        case DocumentTable::OwnCash:
            // Own items have a single day, which fills all three day columns.
            return {"OwnCash",
                    {kNone, kNone, "Zakaznik", kNone, "Datum", "Datum", "Datum", "Castka", "Popis", kNone, "Stredisko",
                     "Zakazka", "Cinnost"},
                    "Datum",
                    nullptr};
    }
    return {"", {}, "", nullptr};
}

}  // namespace

const char* DocumentColumnHeading(int column) {
    // The check comes before the cast, since a negative number would become a huge index.
    if (column < 0 || column >= kDocumentColumns) return "";
    return kHeadings[static_cast<std::size_t>(column)];
}

bool DocumentColumnRightAligned(int column) {
    return column == 7 || column == 9;
}

const char* DocumentTableName(DocumentTable table) {
    return ShapeOf(table).name;
}

// Own incomes and own expenses share one table; DocumentListQuery tells them apart by a condition
// on the rows.
std::optional<DocumentTable> DocumentTableOf(const GraphItem& item) {
    switch (item.type) {
        case sum_type::kIssuedInvoices: return DocumentTable::VFaktury;
        case sum_type::kReceivables: return DocumentTable::KnihPohl;
        case sum_type::kOwnIncomes:
        case sum_type::kOwnExpenses: return DocumentTable::OwnCash;
        case sum_type::kReceivedInvoices: return DocumentTable::PFaktury;
        case sum_type::kLiabilities: return DocumentTable::KnihZav;
        case sum_type::kBankAccounts: return DocumentTable::BankKnih;
        case sum_type::kCashDesks: return DocumentTable::PoklKnih;
        default: return std::nullopt;
    }
}

bool HasDocumentTreeNode(const GraphItem& item) {
    using namespace sum_type;
    if (item.type == kExpectedIncomes || item.type == kExpectedExpenses || item.type == kFinancialMeans) {
        return item.kind == series_kind::kWhole;
    }
    if (IsExpectedPaymentsType(item.type)) {
        return item.kind == series_kind::kDueBefore || item.kind == series_kind::kDueWithin ||
               item.kind == series_kind::kDueUpToEnd;
    }
    // The kind is not looked at for accounts and cash desks: the group and each single account
    // have a node.
    return item.type == kBankAccounts || item.type == kCashDesks;
}

std::optional<DocumentQuery> DocumentListQuery(const GraphItem& item, const Date& from, const Date& to) {
    const std::optional<DocumentTable> table = DocumentTableOf(item);
    if (!table || !from.IsValid() || !to.IsValid()) return std::nullopt;
    const TableShape shape = ShapeOf(*table);
    const std::string day = shape.day;

    // The select list starts with the ID and gets its fields at the end. The condition is built
    // apart from it, so that the row statement and the count cannot come to choose different rows.
    DocumentQuery query{*table, "SELECT ID", {}, {}};
    std::string condition = std::string(" FROM ") + shape.name + " WHERE ";
    if (IsExpectedPaymentsType(item.type)) {
        if (item.type == sum_type::kOwnIncomes) condition += std::string(kOwnIncomeCondition) + " AND ";
        if (item.type == sum_type::kOwnExpenses) condition += std::string(kOwnExpenseCondition) + " AND ";
        switch (item.kind) {
            case series_kind::kDueBefore:
                condition += day + " < ?";
                query.params = {SqlDayStart(from)};
                break;
            case series_kind::kDueWithin:
                // For 1 to 7 March 2003 the bounds are '2003-03-01' and '2003-03-08', so a row
                // stored as '2003-03-07 17:45:30' is listed and one at '2003-03-08 00:00:00' is
                // not.
                condition += day + " >= ? AND " + day + " < ?";
                query.params = {SqlDayStart(from), SqlDayAfter(to)};
                break;
            // Has no lower bound, so from does not affect the rows here, though it still has to be
            // a valid date.
            default:
                condition += day + " < ?";
                query.params = {SqlDayAfter(to)};
                break;
        }
    } else {
        // A kind other than the whole group needs shape.account, which is set for the bank and
        // cash tables only; building a string from nullptr is undefined.
        if (item.kind != series_kind::kWhole) {
            // The abbreviation comes from the books: bound, never pasted, and
            // compared by the column's own NOCASE collation.
            condition += std::string(shape.account) + " = ? AND ";
            // The code is pushed before the two days because its placeholder stands first in the
            // condition.
            query.params.push_back(item.code);
        }
        condition += day + " >= ? AND " + day + " < ?";
        query.params.push_back(SqlDayStart(from));
        query.params.push_back(SqlDayAfter(to));
    }
    for (const char* field : shape.fields) query.sql += std::string(", ") + field;
    // Several documents can share a day, and the ID makes their order definite. The count leaves
    // the order out, as it cannot change the number.
    query.sql += condition + " ORDER BY " + day + ", ID";
    query.countSql = "SELECT count(*)" + condition;
    return query;
}

DocumentList FillDocumentList(Database& db, UserInterface& ui, const SeriesCatalogue& catalogue, int seriesIndex,
                              const Date& from, const Date& to) {
    DocumentList list;
    if (seriesIndex < 0 || seriesIndex >= catalogue.Count()) return list;
    const GraphItem& item = catalogue.At(seriesIndex);
    // Set before anything can return early or fail, so the mark holds for an empty or unreadable
    // list too.
    list.ownItems = DocumentTableOf(item) == DocumentTable::OwnCash;
    const std::optional<DocumentQuery> query = DocumentListQuery(item, from, to);
    if (!query) return list;
    try {
        // The rows are counted first, by the same condition over the same
        // index, so that the list is allocated once: growing it row by row
        // would move every cell again and again and, for a long list, hold
        // the old and the new storage at the same time.
        const Variant count = db.QueryValue(query->countSql, query->params);
        // The count only reserves memory. If it comes back as another type, the list is still
        // filled and simply grows as it goes.
        if (const auto* rows = std::get_if<std::int64_t>(&count)) list.rows.reserve(static_cast<std::size_t>(*rows));

        Statement statement = db.Prepare(query->sql);
        for (std::size_t i = 0; i < query->params.size(); ++i) {
            // Parameters are numbered from 1, while the vector, like the result columns, counts
            // from 0.
            statement.Bind(static_cast<int>(i + 1), query->params[i]);
        }
        // Column kinds once, from the declared types; a NULL placeholder has
        // none and reads as an empty cell.
        std::array<ColumnKind, kDocumentColumns> kinds{};
        for (int c = 0; c < kDocumentColumns; ++c) {
            kinds[static_cast<std::size_t>(c)] = ColumnKindFromDeclaredType(statement.DeclaredTypeAt(c + 1));
        }
        while (statement.Step()) {
            DocumentRow& row = list.rows.emplace_back();
            row.id = statement.Int64At(0);
            for (int c = 0; c < kDocumentColumns; ++c) {
                const auto cell = static_cast<std::size_t>(c);
                row.cells[cell] = VariantToText(ValueFromColumn(statement, c + 1, kinds[cell]));
            }
        }
    } catch (const Error& error) {
        // The error ends here: the caller gets the rows gathered so far, and the message is the
        // only sign that the list is cut short.
        ReportError(ui, error);
    }
    return list;
}

std::string TotalLabelText(const SeriesValue& value) {
    // Zero is tested on the stored amount, not on the rounded text: -0,004 is not zero, so it is
    // written as "0,00 " and not as a dash.
    if (!value.found || !value.amount.IsValid() || value.amount.value == 0) return " - ";
    return FormatAmount(value.amount, kUnitHundredth) + " ";
}

}  // namespace brisvale
