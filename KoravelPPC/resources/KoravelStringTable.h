// The program's string table: texts by identifier for LoadStringW.
#pragma once

#include "platform/kernel.h"

namespace koravel {

// Holds the names the program supplies ready-made: account types, starting accounts, currency
// signs, transaction types, categories and classes, each under a fixed numeric identifier.
// Identifiers rise through the table and have gaps, so an entry is found by its number, not by its
// place. The same text can stand under two identifiers: "Checking" is both 10103, an account type,
// and 10164, a default account, and "Payment" is both 10242 and 10252. The array is registered by
// RegisterStringTable below or merged with other tables by RegisterProgramResources.
inline constexpr platform::StringResource kStringTable[] = {
    // Account types.
    {10103, u"Checking"},
    {10104, u"Savings"},
    {10105, u"Cash"},
    {10106, u"Credit"},
    {10107, u"Asset"},
    {10108, u"Liability"},
    {10109, u"Money Market"},
    {10110, u"Line Of Credit"},
    // Default accounts.
    {10163, u"American Express"},
    {10164, u"Checking"},
    {10165, u"Master Card"},
    {10166, u"Savings"},
    {10167, u"Visa"},
    // Default currencies.
    {10223, u"$"},
    {10224, u"\u00A3"},
    {10225, u"\u20AC"},
    {10226, u"\u00A5"},
    {10227, u"DM"},
    {10229, u"F"},
    {10231, u"C$"},
    {10233, u"AU$"},
    // Built-in transaction types.
    {10235, u"Check #"},
    {10236, u"Withdrawal"},
    {10238, u"Deposit"},
    {10240, u"Charge"},
    {10242, u"Payment"},
    {10244, u"ATM"},
    {10246, u"EFT"},
    // Default categories.
    {10248, u"Salary"},
    {10249, u"Auto"},
    {10250, u"Fuel"},
    {10251, u"Insurance"},
    {10252, u"Payment"},
    {10253, u"Clothing"},
    {10254, u"Dining"},
    {10255, u"Education"},
    {10256, u"Entertainment"},
    {10257, u"Gifts"},
    {10258, u"Groceries"},
    {10259, u"Household"},
    {10260, u"Medical"},
    {10261, u"Misc"},
    {10262, u"Recreation"},
    {10263, u"Subscriptions"},
    {10264, u"Tax"},
    {10265, u"Travel"},
    {10266, u"Ground Transportation"},
    {10267, u"Air Transportation"},
    {10268, u"Meals"},
    {10269, u"Utilities"},
    {10270, u"Cable TV"},
    {10271, u"Gas"},
    {10272, u"Electric"},
    {10273, u"Water"},
    {10274, u"Telephone"},
    {10275, u"Vacation"},
    {10276, u"Lodging"},
    // Default classes.
    {10277, u"Business"},
    {10278, u"Personal"},
};

// Makes the table the program's string table.
inline void RegisterStringTable() {
  // The count comes from the array's own size, 59 entries here, so a new row needs no other
  // change. The division works only while kStringTable is visible as an array, not as a pointer.
  platform::RegisterStringTable(kStringTable, sizeof kStringTable / sizeof kStringTable[0]);
}

}  // namespace koravel
