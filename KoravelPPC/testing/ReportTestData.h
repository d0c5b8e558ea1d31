// A small data set for the report engine's tests, built in memory with
// fixed identifiers and dates in March 2026. For tests only.
//
// Accounts: Checking and Savings in the home currency, Euro at rate 1.5.
// Categories in tree order: Auto (Fuel, Repairs), Food, Gifts, Misc, Rent,
// Salary, Tax, and the deleted Old. Classes stored out of name order:
// Personal, business. Payees: Acme, Employer, Grocer.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "finlet/PalmDateTime.h"
#include "model/CKVAccountList.h"
#include "model/CKVReportList.h"
#include "model/CKVTxnList.h"
#include "model/ReportDefinition.h"
#include "platform/test_hooks.h"

namespace report_test {

// The identifiers are fixed so that expected results can name them. Categories start at 501 and
// classes at 601, apart from the transactions, which count up from 1000.
inline const ItemUid kAuto = DefaultItemUid(501);
inline const ItemUid kFuel = DefaultItemUid(502);
inline const ItemUid kRepairs = DefaultItemUid(503);
inline const ItemUid kFood = DefaultItemUid(504);
inline const ItemUid kGifts = DefaultItemUid(505);
inline const ItemUid kMisc = DefaultItemUid(506);
inline const ItemUid kRent = DefaultItemUid(507);
inline const ItemUid kSalary = DefaultItemUid(508);
inline const ItemUid kTax = DefaultItemUid(509);
inline const ItemUid kOld = DefaultItemUid(510);
inline const ItemUid kPersonal = DefaultItemUid(601);
inline const ItemUid kBusiness = DefaultItemUid(602);
// Never added to the class list; one transaction carries it to stand for a class that can't be
// looked up.
inline const ItemUid kUnknownClass = DefaultItemUid(699);

// Hours default to noon, well away from the midnight limits of a report's range.
inline PalmDateTime Day(int year, int month, int day, int hour = 12) {
  PalmDateTimeFields fields{0, 0, static_cast<std::uint16_t>(hour), static_cast<std::uint16_t>(day),
                            static_cast<std::uint16_t>(month), static_cast<std::uint16_t>(year)};
  return FieldsToPalmDateTime(fields);
}

// The same day as a SYSTEMTIME, the form FixedClock takes. Fields not set here, such as the
// weekday, stay zero.
inline SYSTEMTIME Utc(int year, int month, int day, int hour = 12) {
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(year);
  time.wMonth = static_cast<WORD>(month);
  time.wDay = static_cast<WORD>(day);
  time.wHour = static_cast<WORD>(hour);
  return time;
}

// One part of a split, as AddSplit takes it.
struct Line {
  ItemUid category;
  ItemUid classId;
  std::int64_t amount;  // signed as the transaction's amount
};

// Builds the lists first, then the accounts, then the transactions, since the later ones refer to
// the earlier ones by identifier. Tests read the lists and accounts through the public members and
// can add further transactions with Add and AddSplit.
class ReportData {
 public:
  // Without `withTransactions` the lists and accounts only.
  explicit ReportData(bool withTransactions = true) {
    // Currencies come before the accounts, which refer to them by these numbers.
    AddCurrency(1, "USD", 1.0);
    AddCurrency(2, "EUR", 1.5);
    AddCategory("Auto", kAuto, kNoItemUid, 0);
    AddCategory("Fuel", kFuel, kAuto, 10000);
    AddCategory("Repairs", kRepairs, kAuto, 0);
    AddCategory("Food", kFood, kNoItemUid, 20000);
    AddCategory("Gifts", kGifts, kNoItemUid, 0);
    AddCategory("Misc", kMisc, kNoItemUid, 0);
    AddCategory("Rent", kRent, kNoItemUid, 80000);
    AddCategory("Salary", kSalary, kNoItemUid, 0);
    AddCategory("Tax", kTax, kNoItemUid, 0);
    // The item is added like the others and then deleted, so that a later transaction can still
    // point at a category that is gone.
    CKVCategoryItem* old = AddCategory("Old", kOld, kNoItemUid, 0);
    Categories().Delete(old, true);
    // A budget for the absence of a category, set through the list because there is no item to
    // hold it.
    Categories().SetBudget(kNoItemUid, 3000);
    AddClass("Personal", kPersonal, 4000);
    AddClass("business", kBusiness, 0);
    AddPayee("Acme", 5000);
    AddPayee("Employer", 0);
    AddPayee("Grocer", 0);
    // The accounts must exist before AddTransactions runs, which takes their identifiers for the
    // two sides of a transfer.
    checking = AddAccount(0, "Checking", 1);
    savings = AddAccount(1, "Savings", 1);
    euro = AddAccount(2, "Euro", 2);
    if (withTransactions) AddTransactions();
  }

  // Each entry adds a case of its own to the data, so a changed amount or date shifts the totals
  // that tests expect. The entries are not in date order: March 15 comes after April 2.
  void AddTransactions() {
    Add(checking, Day(2026, 3, 2), -4000, "Grocer", kFood, kPersonal);
    Add(checking, Day(2026, 3, 5), -6000, "Shell", kFuel, kBusiness);
    // An income split with a negative part: 200000 - 50000 makes up the full 150000.
    AddSplit(checking, Day(2026, 3, 10), 150000, "Employer",
             {{kSalary, kBusiness, 200000}, {kTax, kNoItemUid, -50000}});
    // No payee, category or class at all.
    Add(checking, Day(2026, 3, 12), -2500, "", kNoItemUid, kNoItemUid);
    // A transfer: each side names the other account in its category field, and the amounts are
    // opposite.
    Add(checking, Day(2026, 3, 20), -10000, "Acme", savings->GetId(), kNoItemUid);
    Add(savings, Day(2026, 3, 20), 10000, "Acme", checking->GetId(), kNoItemUid);
    // The payee differs from the listed "Acme" in case only.
    Add(checking, Day(2026, 3, 25), -300, "acme", kRepairs, kPersonal);
    // Voided after it was inserted, through the pointer that Add returns.
    Add(checking, Day(2026, 3, 28), -1000, "Grocer", kFood, kPersonal)->SetStatus(CTransaction::kVoid);
    // Lies after the end of MarchDefinition's range.
    Add(checking, Day(2026, 4, 2), -7000, "Grocer", kFood, kPersonal);
    // The parts add up to -7000 of -8000, which leaves -1000 that no part accounts for.
    AddSplit(checking, Day(2026, 3, 15), -8000, "Market",
             {{kFood, kPersonal, -5000}, {kRepairs, kNoItemUid, -2000}});
    // The one entry in an account whose currency has a rate other than 1.
    Add(euro, Day(2026, 3, 8), -2000, "Grocer", kFood, kNoItemUid);
    // Combines the deleted category with the unlisted class, and has no payee.
    Add(savings, Day(2026, 3, 9), -700, "", kOld, kUnknownClass);
    Add(savings, Day(2026, 3, 11), -200, "Grocer", kGifts, kPersonal);
  }

  CKVCategoryList& Categories() {
    CKVCategoryList* list = nullptr;
    data.GetCategoryList(&list);
    return *list;
  }
  CClassList& Classes() {
    CClassList* list = nullptr;
    data.GetClassList(&list);
    return *list;
  }
  CKVPayeeList& Payees() {
    CKVPayeeList* list = nullptr;
    data.GetPayeeList(&list);
    return *list;
  }

  // Takes a signed amount and stores it as a type and a magnitude: -4000 becomes a withdrawal of
  // 4000. Zero counts as a deposit.
  CTransaction* Add(CKVAccount* account, PalmDateTime date, std::int64_t amount, const char* payee,
                    const ItemUid& category, const ItemUid& classId) {
    auto* t = new CTransaction();
    // The counter gives each transaction its own identifier: the first gets 1000, the next 1001.
    // AddSplit shares the counter, as it goes through Add.
    t->SetId(DefaultItemUid(static_cast<std::uint16_t>(1000 + m_transactions++)));
    t->SetDate(date);
    t->SetTypeId(amount < 0 ? kWithdrawalTypeUid : kDepositTypeUid);
    t->SetAmount(amount < 0 ? -amount : amount);
    t->SetPayee(payee);
    t->SetCategoryId(category);
    t->SetClassId(classId);
    // Inserted once date, type and amount are set; the caller may still change status or splits
    // through the returned pointer.
    account->InsertTransaction(t);
    return t;
  }

  // The transaction itself gets the split marker in place of a category, and no class; those are
  // held by the parts.
  CTransaction* AddSplit(CKVAccount* account, PalmDateTime date, std::int64_t amount, const char* payee,
                         std::initializer_list<Line> lines) {
    CTransaction* t = Add(account, date, amount, payee, kSplitItemUid, kNoItemUid);
    CSplitArray splits;
    int i = 0;
    for (const Line& line : lines) {
      splits[i].category = line.category;
      splits[i].classId = line.classId;
      // Parts are stored relative to the transaction's direction. In a withdrawal of -8000 the
      // part -5000 becomes 5000; in a deposit of 150000 the part -50000 stays negative.
      splits[i].amount = amount < 0 ? -line.amount : line.amount;
      ++i;
    }
    t->SetSplits(splits);
    return t;
  }

  CKVAccountList data;
  CKVAccount* checking = nullptr;
  CKVAccount* savings = nullptr;
  CKVAccount* euro = nullptr;

 private:
  void AddCurrency(std::uint8_t id, const char* symbol, double rate) {
    CCurrencyList* list = nullptr;
    data.GetCurrencyList(&list);
    auto* item = new CCurrencyItem();
    item->SetId(id);
    item->SetName(symbol);
    item->SetRate(rate);
    list->Add(item);
  }
  CKVCategoryItem* AddCategory(const char* name, const ItemUid& uid, const ItemUid& parent, std::int64_t budget) {
    // A zero parent makes a top-level category; otherwise the item is created under the parent's
    // identifier.
    auto* item = ItemUid::IsZero(parent) ? new CKVCategoryItem(name) : new CKVCategoryItem(name, parent);
    // The fixed identifier is assigned before the item enters the list.
    item->AssignUid(uid);
    item->SetBudget(budget);
    Categories().Add(item);
    return item;
  }
  void AddClass(const char* name, const ItemUid& uid, std::int64_t budget) {
    auto* item = new CClassItem(name, uid);
    item->SetBudget(budget);
    Classes().Add(item);
  }
  void AddPayee(const char* name, std::int64_t budget) {
    auto* item = new CKVPayeeItem(name);
    item->SetBudget(budget);
    Payees().Add(item);
  }
  CKVAccount* AddAccount(int defaultIndex, const char* name, std::uint8_t currency) {
    auto* account = new CKVAccount(&data);
    // The defaults come first so that the name and currency set below have the last word.
    account->InitFromDefault(defaultIndex);
    account->SetName(name);
    account->SetCurrencyId(currency);
    data.AddSorted(account);
    return account;
  }

  int m_transactions = 0;
};

// "name|second name|total|members|total flag;" per row.
inline std::string Rows(const CKVReports& rows) {
  // Reads rows by index until GetRow gives null, so a test can compare a whole report as one
  // string. Each row is cut at 159 characters.
  std::string text;
  for (int i = 0; const CKVReportItem* row = rows.GetRow(i); ++i) {
    char line[160];
    std::snprintf(line, sizeof line, "%s|%s|%lld|%d|%d;\n", row->GetName(), row->GetSecondName(),
                  static_cast<long long>(row->GetTotal()), row->GetMemberCount(), row->IsTotalRow() ? 1 : 0);
    text += line;
  }
  return text;
}

// The whole of March 2026.
inline ReportDefinition MarchDefinition(std::uint8_t type, std::uint8_t signFilter, std::uint8_t showEmpty) {
  // Fields not set here stay zero.
  ReportDefinition definition{};
  definition.type = type;
  definition.datePreset = 8;
  definition.showEmpty = showEmpty;
  definition.start = Day(2026, 3, 1, 0);
  // Midnight of the 31st plus 86399 seconds is 23:59:59, the last second of March.
  definition.end = Day(2026, 3, 31, 0) + 86399;
  definition.signFilter = signFilter;
  return definition;
}

// A fixed clock in UTC for the tests' lifetime.
class FixedClock {
 public:
  // The zone and the clock are set for the whole process, so two of these objects must not
  // overlap: the first to end would reset both for the other.
  explicit FixedClock(const SYSTEMTIME& now) {
    platform::test::SetTimeZone("UTC");
    platform::test::SetFixedSystemTime(now);
  }
  ~FixedClock() {
    platform::test::SetFixedSystemTime(std::nullopt);
    platform::test::SetTimeZone("");
  }
  // A copy's destructor would release the clock while the original still needs it.
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;
};

}  // namespace report_test
