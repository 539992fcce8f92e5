// The bank accounts and cash desks of the demo agenda and what moves their
// money: the accounts of each year (SzUcPokl) with their opening balances,
// the payments that settle the documents, and the other bank and cash
// documents (fees, interest, card and cash purchases, takings, withdrawals
// and transfers that keep every account in funds). The balances move as the
// import will see them, so each year opens with the balances the year before
// left.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Date.h"
#include "demo/DemoDocuments.h"
#include "demo/DemoPartners.h"
#include "demo/DemoRandom.h"
#include "demo/DemoTables.h"

namespace brisvale::demo {

// One bank or cash document as it goes into the books.
struct Payment;

class PaymentBook {
public:
    // A company of `banks` bank accounts (2 or 3) and `desks` cash desks (1
    // or 2), which opens the books with about a month and a half of the sales
    // that counts bring over calendar on its banks, and a float in its desks;
    // fillers other documents are to be written by today. calendar must
    // outlive the book.
    PaymentBook(int seed, int banks, int desks, const Calendar& calendar, const DocumentCounts& counts,
                std::uint64_t fillers);

    // A new year: document numbers start again from 1.
    void StartYear();

    // Writes the year's accounts and cash desks into yearFolder, each opening
    // with its balance now. Returns the records written. Throws
    // std::system_error when the file cannot be written.
    std::uint64_t WriteAccounts(const std::filesystem::path& yearFolder, Date lastUpdate) const;

    // Writes the bank or cash document that pays plan on day: an income
    // arrives on the plan's account or desk, an expense leaves the richest
    // bank account (or the plan's desk).
    void Settle(const Plan& plan, const Date& day, const std::vector<Partner>& partners, YearBooks& books);

    // Writes the other documents of the workday day, until quota of them
    // have been written since the books began.
    void PostFillers(const Date& day, std::uint64_t quota, YearBooks& books);

private:
    int RichestBank() const;
    void Post(const Payment& pay, YearBooks& books);
    bool Rebalance(const Date& day, YearBooks& books);
    void PostOneFiller(const Date& day, YearBooks& books);

    const Calendar& calendar_;
    Random fillers_;
    std::uint64_t fillerCount_;
    std::uint64_t fillersPosted_ = 0;
    Hal cashFloat_ = 0;
    Hal cushion_ = 0;
    std::vector<Hal> bankBalance_;
    std::vector<Hal> deskBalance_;
    std::vector<int> bankNumbers_;
    std::vector<int> cashNumbers_;
};

}  // namespace brisvale::demo
