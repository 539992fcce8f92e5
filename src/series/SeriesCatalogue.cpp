/*
 * Keeps all series in one flat vector, which starts as a copy of a fixed table and gains one entry
 * per account row. A rebuild drops the old account entries, then reads the bank accounts and the
 * cash desks and puts each group right behind its whole series. The whole series stay in place
 * throughout, because they are the insertion points and the source of the accounts' style.
 */
#include "series/SeriesCatalogue.h"

#include "common/Error.h"
#include "db/Recordset.h"

namespace brisvale {

namespace {

constexpr std::int32_t kSolid = 0;
constexpr std::int32_t kDotted = 2;

}  // namespace

const std::vector<GraphItem>& SeriesCatalogue::BuiltIn() {
    // The columns follow the fields of GraphItem: type, kind, code, caption, colour, line style,
    // line width, shown. The row order is the index order of a new catalogue. The rows of types 11
    // and 12 with kind -1 must stay, as InsertAccountSeries uses their index without checking for
    // -1.
    static const std::vector<GraphItem> kBuiltIn = {
        {0, -1, "P", "Očekávané příjmy", 0x00C000, kSolid, 5, 0},
        {1, 2, "VF", "Vystavené faktury", 0x00C000, kSolid, 3, 1},
        {1, 1, "VFOS", "Vystavené faktury v období splatné", 0x00C000, kDotted, 1, 1},
        {1, 0, "VFPS", "Vystavené faktury po splatnosti", 0x00C000, kSolid, 1, 0},
        {2, 2, "OP", "Ostatní pohledávky", 0x8FDEA2, kSolid, 3, 0},
        {2, 1, "OPOS", "Pohledávky v období splatné", 0x8FDEA2, kDotted, 1, 0},
        {2, 0, "OPPS", "Pohledávky po splatnosti", 0x8FDEA2, kSolid, 1, 0},
        {3, 2, "DOP", "Další očekávané příjmy", 0xD7D700, kSolid, 3, 0},
        {3, 1, "DOPAO", "Další příjmy v aktuálním období", 0xD7D700, kDotted, 1, 0},
        {3, 0, "DOPMO", "Další příjmy v minulých obdobích", 0xD7D700, kSolid, 1, 0},
        {4, -1, "V", "Očekávané výdaje", 0xFF0000, kSolid, 5, 0},
        {5, 2, "PF", "Přijaté faktury", 0xFF0000, kSolid, 3, 1},
        {5, 1, "PFOS", "Přijaté faktury v období splatné", 0xFF0000, kDotted, 1, 1},
        {5, 0, "PFPS", "Přijaté faktury po splatnosti", 0xFF0000, kSolid, 1, 0},
        {6, 2, "OZ", "Ostatní závazky", 0xD700D7, kSolid, 3, 0},
        {6, 1, "OZOS", "Ostatní závazky v období splatné", 0xD700D7, kDotted, 1, 0},
        {6, 0, "OZPS", "Ostatní závazky po splatnosti", 0xD700D7, kSolid, 1, 0},
        {7, 2, "DOV", "Další očekávané výdaje", 0xFFAF00, kSolid, 3, 1},
        {7, 1, "DOVAO", "Další výdaje v aktuálním období", 0xFFAF00, kDotted, 1, 0},
        {7, 0, "DOVMO", "Další výdaje v minulých obdobích", 0xFFAF00, kSolid, 1, 0},
        {8, -1, "FPC", "Finanční prostředky celkem", 0x0000FF, kSolid, 2, 1},
        {9, -1, "VP", "Volné peníze bez pohledávek", 0x00C8C8, kSolid, 2, 0},
        {10, -1, "VPK", "Volné peníze s koeficientem", 0x00E8E8, kSolid, 2, 1},
        {11, -1, "BUC", "Běžné účty celkem", 0xA0A0A0, kSolid, 2, 0},
        {12, -1, "HC", "Hotovost celkem", 0x000000, kSolid, 2, 0},
    };
    return kBuiltIn;
}

// Copies the table, so changes made through At() do not reach the defaults.
SeriesCatalogue::SeriesCatalogue() : items_(BuiltIn()) {}

int SeriesCatalogue::FindSeries(int type, int kind) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].type == type && items_[i].kind == kind) return static_cast<int>(i);
    }
    return -1;
}

bool SeriesCatalogue::GetSeries(int index, GraphItem& item) const {
    if (index < 0 || index >= Count()) return false;
    item = items_[static_cast<std::size_t>(index)];
    return true;
}

void SeriesCatalogue::RebuildAccountSeries(Database& db, UserInterface& ui) {
    // Without this a second rebuild would double the accounts. It runs before any reading, so
    // after a database error the former account series are gone too.
    std::erase_if(items_, [](const GraphItem& item) { return IsAccountSeries(item); });
    // One try block covers both queries: if the bank accounts fail, the cash desks are not read
    // and the user sees a single message.
    try {
        InsertAccountSeries(db, sum_type::kBankAccounts, "SELECT * FROM SzUcPokl WHERE UcPokl = 'U' ORDER BY Zkrat");
        InsertAccountSeries(db, sum_type::kCashDesks, "SELECT * FROM SzUcPokl WHERE UcPokl = 'P' ORDER BY Zkrat");
    } catch (const Error& error) {
        ReportError(ui, error);
    }
}

void SeriesCatalogue::InsertAccountSeries(Database& db, int type, const char* query) {
    // Looked up anew for each type, because bank accounts inserted before shift the cash total:
    // with two of them "HC" moves from index 24 to 26.
    const int whole = FindSeries(type, series_kind::kWhole);
    // Has to be a copy, as the inserts below move elements and may reallocate the vector. It
    // serves as the template for each row, which overwrites only kind, code and caption.
    GraphItem account = items_[static_cast<std::size_t>(whole)];
    account.lineWidth = 1;
    Recordset rows;
    rows.Open(db, query, RecordsetType::Snapshot);
    auto position = items_.begin() + whole + 1;
    for (; !rows.AtEnd(); rows.MoveNext()) {
        const Variant& id = rows.Field("ID");
        // An ID that is not a 32-bit integer gives kind 0, which still counts as an account series
        // and is therefore removed by the next rebuild.
        account.kind = std::holds_alternative<std::int32_t>(id) ? std::get<std::int32_t>(id) : 0;
        account.code = VariantToText(rows.Field("Zkrat"));
        account.caption = VariantToText(rows.Field("Popis"));
        // An insert can invalidate the old iterator, so the returned one is used. Stepping past
        // the new element keeps the rows in query order; without the step they would end up
        // reversed.
        position = items_.insert(position, account) + 1;
    }
}

}  // namespace brisvale
