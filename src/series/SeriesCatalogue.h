// The ordered list of all series: the 25 built-in ones, and behind "BUC" and
// "HC" one series per bank account and per cash desk of the local database.
// A series is named by its index, valid until the account series are rebuilt.
#pragma once

#include <vector>

#include "series/GraphItem.h"

namespace brisvale {

class Database;
class UserInterface;

class SeriesCatalogue {
public:
    // The built-in series only.
    SeriesCatalogue();

    // The 25 built-in series in their order, with their default settings.
    static const std::vector<GraphItem>& BuiltIn();

    // The first index whose type and kind both equal the arguments, or -1.
    int FindSeries(int type, int kind) const;
    // False, with item untouched, for an index out of range; otherwise copies
    // the series into item.
    bool GetSeries(int index, GraphItem& item) const;

    int Count() const { return static_cast<int>(items_.size()); }
    // Direct access for the dialogs and views. Precondition: 0 <= index < Count().
    GraphItem& At(int index) { return items_[static_cast<std::size_t>(index)]; }
    const GraphItem& At(int index) const { return items_[static_cast<std::size_t>(index)]; }
    const std::vector<GraphItem>& Items() const { return items_; }

    // Replaces the account series from SzUcPokl: one per bank account behind
    // "BUC" and one per cash desk behind "HC", in the order of their
    // abbreviations, styled as their whole series is now with line width 1.
    // A database error is shown (no leading text) and ends the reading; the
    // series added until then stay.
    void RebuildAccountSeries(Database& db, UserInterface& ui);

private:
    // Inserts one series per row of query behind the whole series of type.
    void InsertAccountSeries(Database& db, int type, const char* query);

    std::vector<GraphItem> items_;
};

}  // namespace brisvale
