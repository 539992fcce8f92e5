// The partners of the demo agenda and its address book (AdresarF): customers,
// suppliers and the institutions a company pays, each with a company number
// and, mostly, a bank account; and the employees, who are no partners.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Date.h"

namespace brisvale::demo {

enum class Role { Customer, Supplier, Institution };

struct Partner {
    int number = 0;  // Cislo in the address book
    std::string name;
    std::string ico;
    std::string town;
    std::string account;  // as the address book holds it: blank, or digits with an optional prefix
    std::string bankCode;
    Role role = Role::Customer;
    std::string purchase;  // what we buy from a supplier, or pay an institution for
    bool monthly = false;  // its invoices name the month
};

// Where some partners stand in the list MakePartners gives.
inline constexpr int kEnergySupplier = 25;
inline constexpr int kLandlord = 28;
inline constexpr int kLeasing = 29;
inline constexpr int kInsurer = 34;
inline constexpr int kTaxOffice = 36;
inline constexpr int kSocialSecurity = 37;
inline constexpr int kHealthInsurance = 38;
inline constexpr int kCustomsOffice = 39;

inline constexpr std::array<const char*, 12> kEmployees = {
    "Jana Dvořáková", "Petr Novotný",      "Martin Kratochvíl", "Lucie Marešová",   "Tomáš Hájek",  "Eva Šimková",
    "Jiří Růžička",   "Kateřina Benešová", "Pavel Zeman",       "Zdeňka Čermáková", "Ondřej Fiala", "Lenka Urbanová"};

// The partners, the same for the same seed: 22 customers first, then the
// suppliers and the institutions.
std::vector<Partner> MakePartners(int seed);

// Writes the address book of partners into the agenda folder. Throws
// std::system_error when the file cannot be written.
void WriteAddressBook(const std::filesystem::path& folder, const std::vector<Partner>& partners, Date lastUpdate);

}  // namespace brisvale::demo
