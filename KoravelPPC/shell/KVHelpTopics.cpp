/*
 * Finds the help anchor of a view in two steps: kTopicOfView turns the view id into a Topic, and
 * the Topic's value is the index into kAnchors. CommandLineFor builds on AnchorFor and adds the
 * help file's name in front. The tables are constant, so the calls need no setup and no order.
 */
#include "shell/KVHelpTopics.h"

#include <iterator>

namespace {

constexpr const char16_t* kAnchors[] = {
    u"Main_Contents",
    u"Overview",
    u"Reports",
    u"Budgets",
    u"Setpassword",
    u"Lockapplication",
    u"Findtransactions",
    u"Editaccount",
    u"AccountInfo",
    u"Customtransaction",
    u"Setcurrency",
    u"Transactions",
    u"Reconcile",
    u"Purgetransaction",
    u"Transfer",
    u"Adjust",
    u"Createoredittransaction",
    u"Viewupcomingtransactions",
    u"Createscheduledtransaction",
    u"Editscheduledtransactions",
    u"Convertcurrency",
    u"Splittransaction",
    u"Scheduledtransaction",
    u"Upcomingtransaction",
    u"Setuponline",
    u"Reviewtransactions",
    u"Importaccounts",
};

// The order must match kAnchors entry for entry, since the value is used as its index: kReconcile
// is 12, and kAnchors[12] is "Reconcile". A topic added in the middle of one list must go to the
// same place in the other.
enum Topic {
  kContents, kOverview, kReports, kBudgets, kSetpassword, kLock, kFind, kEditAccount,
  kAccountInfo, kCustom, kCurrency, kTransactions, kReconcile, kPurge, kTransfer, kAdjust,
  kEditTxn, kViewUpcoming, kCreateScheduled, kEditScheduled, kConvert, kSplit, kScheduled,
  kUpcoming, kOnline, kReview, kImport,
};

// Topic of view ids 0 to 76.
constexpr Topic kTopicOfView[kLastViewId + 1] = {
    /* 0 */ kContents, kContents, kOverview, kContents, kContents,
    /* 5 */ kContents, kReports, kBudgets, kSetpassword, kLock,
    /* 10 */ kReports, kContents, kFind, kEditAccount, kAccountInfo,
    /* 15 */ kAccountInfo, kCustom, kCustom, kCustom, kCustom,
    /* 20 */ kCustom, kCustom, kCustom, kCustom, kCustom,
    /* 25 */ kCurrency, kCurrency, kCurrency, kCustom, kCustom,
    /* 30 */ kCustom, kTransactions, kFind, kContents, kReconcile,
    /* 35 */ kReconcile, kPurge, kTransfer, kAdjust, kContents,
    /* 40 */ kContents, kEditTxn, kEditTxn, kViewUpcoming, kCreateScheduled,
    /* 45 */ kEditScheduled, kConvert, kContents, kReports, kContents,
    /* 50 */ kContents, kBudgets, kBudgets, kBudgets, kContents,
    /* 55 */ kReports, kSplit, kScheduled, kUpcoming, kContents,
    /* 60 */ kOnline, kContents, kContents, kContents, kBudgets,
    /* 65 */ kContents, kReview, kReview, kSetpassword, kContents,
    /* 70 */ kImport, kContents, kViewUpcoming, kEditTxn, kEditTxn,
    /* 75 */ kContents, kEditTxn,
};

}  // namespace

const char16_t* KVHelpTopics::AnchorFor(ViewId id) {
  // Keeps the index inside the table: 76 is the last valid id, and 77 or a negative id gives null.
  if (id < 0 || id > kLastViewId) return nullptr;
  return kAnchors[kTopicOfView[id]];
}

std::u16string KVHelpTopics::CommandLineFor(ViewId id) {
  const char16_t* anchor = AnchorFor(id);
  // The null must be caught before the anchor is appended to a string. Id 34 gives
  // "Koravel.htm#Reconcile".
  if (anchor == nullptr) return {};
  return std::u16string(kHelpFileName) + u"#" + anchor;
}

const char16_t* const* KVHelpTopics::AllAnchors(std::size_t* count) {
  // The count may be left out by passing null. The returned array is static, so the caller must
  // not free it.
  if (count) *count = std::size(kAnchors);
  return kAnchors;
}
