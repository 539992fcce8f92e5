/*
 * Turns one command line into a printed document list with its total. Arguments are checked before
 * the database is opened, so a wrong call touches no book. After that, errors go through one
 * noting wrapper around the caller's interface, and its record decides the exit status. Output
 * starts only once both the rows and the total have been fetched, so the early error returns leave
 * out empty.
 */
#include "cli/DetailCommand.h"

#include <memory>
#include <optional>

#include "cli/Arguments.h"
#include "cli/CommandSupport.h"
#include "common/Error.h"
#include "db/Database.h"
#include "detail/DocumentList.h"
#include "graph/SeriesValues.h"
#include "series/SeriesCatalogue.h"

namespace brisvale {

namespace {

int Usage(std::ostream& err) {
    err << DetailUsage() << '\n';
    return kExitUsage;
}

// Strips spaces only, not tabs or line breaks. For "  12 " first is 2 and the last non-space is 3,
// so 3 - 2 + 1 = 2 characters remain; the early return keeps npos out of substr.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

const char* DetailUsage() {
    return "usage: brisvale-cli detail DB --from YYYY-MM-DD --to YYYY-MM-DD --series CODE";
}

int RunDetailCommand(const std::vector<std::string>& args, UserInterface& ui, std::ostream& out, std::ostream& err) {
    const std::optional<Arguments> parsed = Arguments::Parse(args, {"from", "to", "series"});
    if (!parsed || parsed->positional.size() != 1 || !parsed->options.contains("from") ||
        !parsed->options.contains("to") || !parsed->options.contains("series")) {
        return Usage(err);
    }
    const std::optional<Date> from = ParseIsoDay(parsed->options.at("from"));
    const std::optional<Date> to = ParseIsoDay(parsed->options.at("to"));
    // Equal days pass and give a period of one day.
    if (!from || !to || *to < *from) return Usage(err);
    const std::string& code = parsed->options.at("series");

    // Everything below must report through noting, not ui, or a shown error would still end with
    // status 0.
    NotingUserInterface noting(ui);
    std::optional<OpenedBook> book = OpenBook(parsed->positional[0], noting);
    if (!book) return kExitError;
    // db and catalogue refer into book, which must outlive them.
    Database& db = *book->db;
    const SeriesCatalogue& catalogue = book->catalogue;
    const int found = FindSeriesByCode(catalogue, code);
    if (found < 0) {
        noting.ShowMessage("Řada \"" + code + "\" neexistuje.", MessageIcon::Stop, MessageButtons::Ok);
        return kExitError;
    }
    const GraphItem& item = catalogue.At(found);
    if (!HasDocumentTreeNode(item)) {
        noting.ShowMessage("Řada \"" + item.code + "\" nemá v detailním rozpisu žádnou položku.", MessageIcon::Stop,
                           MessageButtons::Ok);
        return kExitError;
    }
    // The tree's node carries the first series of the type and kind, as the
    // view finds it.
    const int index = catalogue.FindSeries(item.type, item.kind);

    const DocumentList list = FillDocumentList(db, noting, catalogue, index, *from, *to);
    const SeriesValue total = GetSeriesValue(db, noting, catalogue, index, *from, *to);

    std::vector<std::string> heading = {"ID"};
    for (int column = 0; column < kDocumentColumns; ++column) heading.push_back(DocumentColumnHeading(column));
    WriteSeparatedLine(out, heading);
    // One buffer serves every row: slot 0 holds the ID, so column c goes to slot c + 1, matching
    // the heading.
    std::vector<std::string> fields(kDocumentColumns + 1);
    for (std::size_t row = 0; row < list.RowCount(); ++row) {
        fields[0] = std::to_string(list.IdOfRow(row));
        for (int column = 0; column < kDocumentColumns; ++column) {
            fields[static_cast<std::size_t>(column) + 1] = list.CellText(row, column);
        }
        WriteSeparatedLine(out, fields);
    }
    WriteSeparatedLine(out, {"Celkem", Trimmed(TotalLabelText(total))});
    out.flush();
    return noting.ExitStatus();
}

}  // namespace brisvale
