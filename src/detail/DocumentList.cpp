/*
 * Turns a chosen graph series and a span of days into a table of documents and keeps that table in
 * compact memory. DocumentTableOf picks the table, ShapeOf names its fields, DocumentListQuery
 * builds the statement from them, and FillDocumentList runs it and stores the rows. A cell is held
 * as a kind and 64 bits: SetCell packs a value into them and ValueOf unpacks it, so the two must
 * change together. Rows and texts live in blocks of fixed size, which a refill can take over from
 * the previous list. Filling goes strictly forward: AddRow opens a row, and SetCell writes into
 * the last one.
 */
#include "detail/DocumentList.h"

#include <algorithm>
#include <bit>

#include "common/Error.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "graph/SeriesValues.h"
#include "series/GraphItem.h"
#include "series/SeriesCatalogue.h"

namespace brisvale {

namespace {

// The order here is the column order everywhere below: the fields of a TableShape, the cells of a
// Row and the numbers in DocumentColumnRightAligned follow it.
constexpr std::array<const char*, kDocumentColumns> kHeadings = {
    "Č. dokl.",    "Var. symbol", "Zákazník",        "Bank. účet", "Vystaveno", "Plnění DPH", "Splatno",
    "Cena celkem", "Popis",       "Zbývá proplatit", "Středisko",  "Zakázka",   "Činnost",
};

// The rows of a block of a list's rows: 64 KiB of them.
constexpr std::size_t kRowsPerBlock = 512;
// The size of a block of a list's texts, and the longest text kept in one;
// a longer text is a string of its own.
constexpr std::size_t kTextBlockBytes = std::size_t{1} << 16;
// 16 KiB. A text block is closed when the next text does not fit, so this limit keeps the unused
// end of a closed block below a quarter of it.
constexpr std::size_t kLongText = kTextBlockBytes / 4;
// A text cell packs the position of the text above these 24 bits and its length within them, which
// leaves 40 bits for the position.
constexpr int kTextLengthBits = 24;
constexpr std::uint64_t kTextLengthMask = (std::uint64_t{1} << kTextLengthBits) - 1;
// Guards that packing: a length that needed more than 24 bits would spill into the position.
static_assert(kLongText < (std::size_t{1} << kTextLengthBits));

// A column the table has no field for reads as NULL, so every statement has
// the same 14 columns and the reader needs no table of its own.
constexpr const char* kNone = "NULL";

// How a table fills the list: its fields for the 13 columns, the day the
// rows are chosen and ordered by, and what picks one account.
struct TableShape {
    const char* name;
    std::array<const char*, kDocumentColumns> fields;
    const char* day;
    const char* account;  // nullptr for tables without accounts
};

// The names given here are pasted into SQL as they stand, so they must stay literals. A missing
// column must be given as kNone itself, because ReadDocumentRows recognises it by its pointer, not
// by its text.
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
        // The two books have the same fields and differ in the table name alone.
        case DocumentTable::KnihPohl:
        case DocumentTable::KnihZav:
            return {table == DocumentTable::KnihPohl ? "KnihPohl" : "KnihZav",
                    {"Doklad", "VarSym", "AdNazev", "BankUcet", "DatVyst", "DatPln", "DatSpl", "Celkem", "Popis",
                     "UhZbyva", "Stred", "Zakazka", "Cinnost"},
                    "DatSpl",
                    nullptr};
        // The payment day takes the place of the due day here, both in the column and for choosing
        // rows. Nothing can remain to be paid on such a document, so that column is kNone.
        case DocumentTable::BankKnih:
        case DocumentTable::PoklKnih: {
            const bool bank = table == DocumentTable::BankKnih;
            return {bank ? "BankKnih" : "PoklKnih",
                    {"Doklad", "VarSym", "AdNazev", kNone, "DatVyst", "DatPln", "DatPlat", "Celkem", "Popis", kNone,
                     "Stred", "Zakazka", "Cinnost"},
                    "DatPlat",
                    bank ? "Ucet" : "Pokl"};
        }
        // One day serves as the day of issue, of tax and of payment, so three columns show the
        // same value.
        case DocumentTable::OwnCash:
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
    // An unknown column gives an empty text, never a null pointer.
    if (column < 0 || column >= kDocumentColumns) return "";
    return kHeadings[static_cast<std::size_t>(column)];
}

bool DocumentColumnRightAligned(int column) {
    // The two amounts: the total price and what remains to be paid.
    return column == 7 || column == 9;
}

const char* DocumentTableName(DocumentTable table) {
    return ShapeOf(table).name;
}

// Own incomes and own expenses share one table, and DocumentListQuery tells them apart by a
// condition. A type without a table of its own gives nullopt, which ends as an empty list.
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

// The summary types have a node for the whole series only, and expected payments for the three due
// kinds only. Bank accounts and cash desks have one whatever the kind, since both the whole and a
// single account can be listed.
bool HasDocumentTreeNode(const GraphItem& item) {
    using namespace sum_type;
    if (item.type == kExpectedIncomes || item.type == kExpectedExpenses || item.type == kFinancialMeans) {
        return item.kind == series_kind::kWhole;
    }
    if (IsExpectedPaymentsType(item.type)) {
        return item.kind == series_kind::kDueBefore || item.kind == series_kind::kDueWithin ||
               item.kind == series_kind::kDueUpToEnd;
    }
    return item.type == kBankAccounts || item.type == kCashDesks;
}

// The condition is gathered apart from the column list because the type and kind decide it, and
// the two are joined at the end. Parameters must be pushed in the order in which their question
// marks appear in the text. Both days must be valid, even for a kind that uses just one of them.
std::optional<DocumentQuery> DocumentListQuery(const GraphItem& item, const Date& from, const Date& to) {
    const std::optional<DocumentTable> table = DocumentTableOf(item);
    if (!table || !from.IsValid() || !to.IsValid()) return std::nullopt;
    const TableShape shape = ShapeOf(*table);
    const std::string day = shape.day;

    DocumentQuery query{*table, "SELECT ID", {}};
    std::string condition = std::string(" FROM ") + shape.name + " WHERE ";
    if (IsExpectedPaymentsType(item.type)) {
        if (item.type == sum_type::kOwnIncomes) condition += std::string(kOwnIncomeCondition) + " AND ";
        if (item.type == sum_type::kOwnExpenses) condition += std::string(kOwnExpenseCondition) + " AND ";
        // With from 1 March and to 31 March, kDueBefore takes what was due up to the end of
        // February, kDueWithin what is due in March, and the default both together. The upper
        // bound is the day after to, compared with <, so that the whole of the last day counts.
        switch (item.kind) {
            case series_kind::kDueBefore:
                condition += day + " < ?";
                query.params = {SqlDayStart(from)};
                break;
            case series_kind::kDueWithin:
                condition += day + " >= ? AND " + day + " < ?";
                query.params = {SqlDayStart(from), SqlDayAfter(to)};
                break;
            default:
                condition += day + " < ?";
                query.params = {SqlDayAfter(to)};
                break;
        }
    } else {
        // Any kind but kWhole means a single account. Just the bank and cash shapes name an
        // account field, so a series of another table must not come here with such a kind:
        // shape.account would be null.
        if (item.kind != series_kind::kWhole) {
            // The abbreviation comes from the books: bound, never pasted, and
            // compared by the column's own NOCASE collation.
            condition += std::string(shape.account) + " = ? AND ";
            // Pushed before the days, as its question mark comes first in the statement.
            query.params.push_back(item.code);
        }
        condition += day + " >= ? AND " + day + " < ?";
        query.params.push_back(SqlDayStart(from));
        query.params.push_back(SqlDayAfter(to));
    }
    // ID is result column 0, so list column c is result column c + 1; ReadDocumentRows relies on
    // this shift.
    for (const char* field : shape.fields) query.sql += std::string(", ") + field;
    // ID settles the order of documents of the same day, so that repeated reads list them alike.
    query.sql += condition + " ORDER BY " + day + ", ID";
    return query;
}

namespace {

// The rows of the node of series seriesIndex appended to list.
void ReadDocumentRows(Database& db, UserInterface& ui, const SeriesCatalogue& catalogue, int seriesIndex,
                      const Date& from, const Date& to, DocumentList& list) {
    if (seriesIndex < 0 || seriesIndex >= catalogue.Count()) return;
    const GraphItem& item = catalogue.At(seriesIndex);
    // Set before the query is built, so the flag is right even when invalid days leave the list
    // empty.
    list.ownItems = DocumentTableOf(item) == DocumentTable::OwnCash;
    const std::optional<DocumentQuery> query = DocumentListQuery(item, from, to);
    if (!query) return;
    // A database error is reported to the user and goes no further; the rows read before it stay
    // in the list.
    try {
        Statement statement = db.Prepare(query->sql);
        for (std::size_t i = 0; i < query->params.size(); ++i) {
            // Parameters are numbered from 1, unlike the result columns, which start at 0.
            statement.Bind(static_cast<int>(i + 1), query->params[i]);
        }
        // Column kinds once, from the declared types. The columns the table
        // has no field for are not read: a new row's cells are null.
        const TableShape shape = ShapeOf(query->table);
        std::array<ColumnKind, kDocumentColumns> kinds{};
        std::vector<int> fields;
        for (int c = 0; c < kDocumentColumns; ++c) {
            kinds[static_cast<std::size_t>(c)] = ColumnKindFromDeclaredType(statement.DeclaredTypeAt(c + 1));
            // Compares pointers, which works because ShapeOf uses the kNone constant itself for a
            // missing field.
            if (shape.fields[static_cast<std::size_t>(c)] != kNone) fields.push_back(c);
        }
        // Only the few cells on the screen become text, and only when they
        // are drawn: here each is kept as the value it is.
        while (statement.Step()) {
            list.AddRow(statement.Int64At(0));
            for (int c : fields) list.SetCell(c, ColumnValueAt(statement, c + 1, kinds[static_cast<std::size_t>(c)]));
        }
    } catch (const Error& error) {
        ReportError(ui, error);
    }
}

}  // namespace

DocumentList FillDocumentList(Database& db, UserInterface& ui, const SeriesCatalogue& catalogue, int seriesIndex,
                              const Date& from, const Date& to, DocumentList recycled) {
    // Taken by value: the caller hands over its old list, whose blocks are used again before new
    // ones are allocated. Blocks still spare after the read are freed, so a short list does not
    // hold on to the memory of a long one before it.
    DocumentList list = std::move(recycled);
    list.ClearKeepingStorage();
    // ReadDocumentRows returns before setting the flag when the series index is out of range, so
    // the recycled list's flag must be reset here.
    list.ownItems = false;
    ReadDocumentRows(db, ui, catalogue, seriesIndex, from, to, list);
    list.ReleaseSpareStorage();
    return list;
}

std::size_t DocumentList::RowCount() const {
    // Every block but the last is full, so counting needs no walk: 1300 rows are two blocks of 512
    // and a last one of 276.
    return rowBlocks_.empty() ? 0 : (rowBlocks_.size() - 1) * kRowsPerBlock + rowBlocks_.back().size();
}

const DocumentList::Row* DocumentList::RowAt(std::size_t row) const {
    if (row >= RowCount()) return nullptr;
    // Row 1000, for example, is row 488 of block 1.
    return &rowBlocks_[row / kRowsPerBlock][row % kRowsPerBlock];
}

std::int64_t DocumentList::IdOfRow(std::size_t row) const {
    const Row* found = RowAt(row);
    return found ? found->id : -1;
}

void DocumentList::ClearKeepingStorage() {
    for (std::vector<Row>& block : rowBlocks_) {
        // Clearing a block keeps its capacity, which is what makes it worth moving to the spares.
        // Long texts have no common size and are simply dropped.
        block.clear();
        spareRowBlocks_.push_back(std::move(block));
    }
    rowBlocks_.clear();
    for (std::string& block : textBlocks_) {
        block.clear();
        spareTextBlocks_.push_back(std::move(block));
    }
    textBlocks_.clear();
    longTexts_.clear();
}

void DocumentList::ReleaseSpareStorage() {
    // Clearing frees the blocks themselves; shrinking then asks for the small array that held them
    // to be freed too.
    spareRowBlocks_.clear();
    spareRowBlocks_.shrink_to_fit();
    spareTextBlocks_.clear();
    spareTextBlocks_.shrink_to_fit();
}

// Starts a new block when there is none or the last is full. The new block gets its row in the
// same call, so a last block is never left empty, and SetCell can take its last row without
// asking.
void DocumentList::AddRow(std::int64_t id) {
    if (rowBlocks_.empty() || rowBlocks_.back().size() == kRowsPerBlock) {
        if (spareRowBlocks_.empty()) {
            rowBlocks_.emplace_back().reserve(kRowsPerBlock);
        } else {
            rowBlocks_.push_back(std::move(spareRowBlocks_.back()));
            spareRowBlocks_.pop_back();
        }
    }
    // Both arrays start zeroed. Cells of columns the table lacks are never set and must read as
    // null from this state.
    rowBlocks_.back().push_back(Row{id, {}, {}});
}

void DocumentList::SetCell(int column, const ColumnValue& value) {
    // Ignored when no row has been added or the column does not exist.
    if (rowBlocks_.empty() || column < 0 || column >= kDocumentColumns) return;
    Row& row = rowBlocks_.back().back();
    const auto cell = static_cast<std::size_t>(column);
    const auto set = [&](Kind kind, std::uint64_t bits) {
        row.kinds[cell] = kind;
        row.values[cell] = bits;
    };
    // Negative numbers wrap around and come back when ValueOf narrows them: -5 is stored as 2^64 -
    // 5, and its low 16 bits are -5 again.
    const auto integer = [](std::int64_t v) { return static_cast<std::uint64_t>(v); };
    std::visit(Overloaded{
                   [&](VariantNull) { set(Kind::Null, 0); },
                   [&](std::int16_t v) { set(Kind::Int16, integer(v)); },
                   [&](std::int32_t v) { set(Kind::Int32, integer(v)); },
                   [&](std::int64_t v) { set(Kind::Int64, integer(v)); },
                   [&](float v) { set(Kind::Float, std::bit_cast<std::uint64_t>(static_cast<double>(v))); },
                   [&](double v) { set(Kind::Double, std::bit_cast<std::uint64_t>(v)); },
                   [&](Amount v) {
                       set(v.status == AmountStatus::Valid     ? Kind::Amount
                           : v.status == AmountStatus::Invalid ? Kind::InvalidAmount
                                                               : Kind::NullAmount,
                           integer(v.value));
                   },
                   [&](const Date& v) {
                       // An invalid day packs as 0, which unpacks as an invalid day again.
                       set(Kind::Day, v.IsValid() ? integer(v.Year() * 512 + v.Month() * 32 + v.Day()) : 0);
                   },
                   [&](std::string_view v) {
                       // The cell keeps an index into longTexts_, taken before the text is added,
                       // so it is the place the text is about to get.
                       if (v.size() > kLongText) {
                           set(Kind::LongText, longTexts_.size());
                           longTexts_.emplace_back(v);
                           return;
                       }
                       // A text is never split between blocks: with 65,530 bytes used, 6 are left,
                       // and a text of 10 goes to a new block.
                       if (textBlocks_.empty() || kTextBlockBytes - textBlocks_.back().size() < v.size()) {
                           if (spareTextBlocks_.empty()) {
                               textBlocks_.emplace_back().reserve(kTextBlockBytes);
                           } else {
                               textBlocks_.push_back(std::move(spareTextBlocks_.back()));
                               spareTextBlocks_.pop_back();
                           }
                       }
                       std::string& block = textBlocks_.back();
                       // Positions count each earlier block as full, whatever it really holds.
                       // With 100 bytes in the third block the offset is 2 * 65,536 + 100 =
                       // 131,172, which ValueOf divides back into block 2, byte 100. It must be
                       // taken before the append, which moves the end.
                       const std::size_t offset = (textBlocks_.size() - 1) * kTextBlockBytes + block.size();
                       block.append(v);
                       set(Kind::Text, offset << kTextLengthBits | v.size());
                   },
                   [&](VariantBool v) { set(Kind::Bool, integer(v.raw)); },
               },
               value);
}

Variant DocumentList::ValueOf(const Row& row, std::size_t cell) const {
    const std::uint64_t bits = row.values[cell];
    switch (row.kinds[cell]) {
        case Kind::Null: return VariantNull{};
        case Kind::Int16: return static_cast<std::int16_t>(bits);
        case Kind::Int32: return static_cast<std::int32_t>(bits);
        case Kind::Int64: return static_cast<std::int64_t>(bits);
        // SetCell widened the float to double, which is exact, so narrowing gives the same float
        // back.
        case Kind::Float: return static_cast<float>(std::bit_cast<double>(bits));
        case Kind::Double: return std::bit_cast<double>(bits);
        // The status of an amount lives in the kind, as the 64 bits are taken up by its value.
        case Kind::Amount: return Amount{static_cast<std::int64_t>(bits), AmountStatus::Valid};
        case Kind::InvalidAmount: return Amount{static_cast<std::int64_t>(bits), AmountStatus::Invalid};
        case Kind::NullAmount: return Amount{static_cast<std::int64_t>(bits), AmountStatus::Null};
        // The day fills 5 bits, the month 4 and the year the rest. 15 March 2024 is 2024 * 512 + 3
        // * 32 + 15 = 1,036,399, and dividing by 512 gives 2024, by 32 modulo 16 gives 3, and
        // modulo 32 gives 15.
        case Kind::Day:
            return Date::FromYmd(static_cast<int>(bits / 512), static_cast<int>(bits / 32 % 16),
                                 static_cast<int>(bits % 32));
        case Kind::Text: {
            const std::size_t offset = bits >> kTextLengthBits;
            return textBlocks_[offset / kTextBlockBytes].substr(offset % kTextBlockBytes, bits & kTextLengthMask);
        }
        case Kind::LongText: return longTexts_[bits];
        case Kind::Bool: return VariantBool{static_cast<std::int16_t>(bits)};
    }
    return VariantNull{};
}

std::size_t DocumentList::TextLengthOf(const Row& row, std::size_t cell) const {
    // A text is its own length and a null has none; any other value is
    // small to rebuild.
    switch (row.kinds[cell]) {
        case Kind::Null: return 0;
        // The length in bytes comes straight from the cell, without touching or copying the text;
        // this matters because RowsWithLongestTexts asks for every cell of the list.
        case Kind::Text: return row.values[cell] & kTextLengthMask;
        case Kind::LongText: return longTexts_[row.values[cell]].size();
        default: return VariantTextLength(ValueOf(row, cell));
    }
}

Variant DocumentList::CellValue(std::size_t row, int column) const {
    const Row* found = RowAt(row);
    // A cell outside the list reads as null, just like an empty one, so callers cannot tell the
    // two apart by the value.
    if (!found || column < 0 || column >= kDocumentColumns) return VariantNull{};
    return ValueOf(*found, static_cast<std::size_t>(column));
}

std::string DocumentList::CellText(std::size_t row, int column) const {
    return VariantToText(CellValue(row, column));
}

std::size_t DocumentList::CellTextLength(std::size_t row, int column) const {
    const Row* found = RowAt(row);
    if (!found || column < 0 || column >= kDocumentColumns) return 0;
    return TextLengthOf(*found, static_cast<std::size_t>(column));
}

// Gives for each column the numbers of at most count rows, the longest text first. For lengths 5,
// 9, 7, 9 and a count of 2, the heap holds 5 and 9, then 7 replaces 5 and the last 9 replaces 7,
// which leaves rows 1 and 3.
std::array<std::vector<std::size_t>, kDocumentColumns> DocumentList::RowsWithLongestTexts(int count) const {
    std::array<std::vector<std::size_t>, kDocumentColumns> rows;
    if (count <= 0) return rows;
    struct Candidate {
        std::size_t length;
        std::size_t row;
    };
    // Per column a heap of the longest so far, its shortest on top; a row
    // replaces it only when longer, so that of equal lengths the upper rows
    // stay. The rows are walked once for all columns: a row's cells lie
    // together, and a walk per column would read the whole list 13 times.
    const auto longer = [](const Candidate& a, const Candidate& b) { return a.length > b.length; };
    const auto wanted = static_cast<std::size_t>(count);
    std::array<std::vector<Candidate>, kDocumentColumns> longest;
    std::size_t index = 0;
    for (const std::vector<Row>& block : rowBlocks_) {
        for (const Row& row : block) {
            for (std::size_t cell = 0; cell < longest.size(); ++cell) {
                const std::size_t length = TextLengthOf(row, cell);
                // Empty cells never compete, so a column without any text gets an empty list, and
                // one with few texts fewer than count rows.
                if (length == 0) continue;
                std::vector<Candidate>& heap = longest[cell];
                if (heap.size() < wanted) {
                    heap.push_back({length, index});
                    std::push_heap(heap.begin(), heap.end(), longer);
                } else if (length > heap.front().length) {
                    // pop_heap moves the shortest candidate to the back, where it is overwritten,
                    // and push_heap puts the new one in its place. Writing to the front directly
                    // would break the heap's order.
                    std::pop_heap(heap.begin(), heap.end(), longer);
                    heap.back() = {length, index};
                    std::push_heap(heap.begin(), heap.end(), longer);
                }
            }
            // Runs on across blocks, so it is the same row number that RowAt takes.
            ++index;
        }
    }
    for (std::size_t cell = 0; cell < rows.size(); ++cell) {
        std::vector<Candidate>& heap = longest[cell];
        // A heap is only partly ordered, so it is sorted at the end: longest first, and the upper
        // row first among equals.
        std::sort(heap.begin(), heap.end(), [](const Candidate& a, const Candidate& b) {
            return a.length != b.length ? a.length > b.length : a.row < b.row;
        });
        rows[cell].reserve(heap.size());
        for (const Candidate& candidate : heap) rows[cell].push_back(candidate.row);
    }
    return rows;
}

std::string TotalLabelText(const SeriesValue& value) {
    // A total of zero is shown as a dash, the same as one that was not found or is not valid.
    if (!value.found || !value.amount.IsValid() || value.amount.value == 0) return " - ";
    return FormatAmount(value.amount, kUnitHundredth) + " ";
}

}  // namespace brisvale
