/*
 * Drives the Transfer Funds screen through a test host much as a user would: open it by the home
 * screen's command, set the fields with window messages, send OK or Cancel. The outcome is then
 * read from the current view, the focus, the recorded message boxes and the accounts in the model.
 * The fixture pins the clock and starts the host on data before each of its tests, so amounts and
 * links can be checked exactly. The last test stands outside the fixture because it needs a host
 * of its own for each screen size.
 */
#include "screens/accounts/CTransferFundsView.h"

#include <gtest/gtest.h>

#include "model/CCurrencyList.h"
#include "model/CTransaction.h"
#include "model/DateUtils.h"
#include "platform/test_hooks.h"
#include "screens/KVTextExtent.h"
#include "screens/accounts/CAccountsSummaryView.h"
#include "testing/KVViewTestHost.h"

namespace {

namespace pt = platform::headless;
using kv_test::KVViewTestHost;

class TransferFundsViewTest : public ::testing::Test {
 protected:
  // The zone and the clock are set before the host starts, so the date the screen opens on is
  // known. SYSTEMTIME has the day of the week before the day of the month, so the day is the 13.
  void SetUp() override {
    platform::test::SetTimeZone("UTC");
    platform::test::SetFixedSystemTime(SYSTEMTIME{2026, 3, 6, 13, 10, 30, 0, 0});
    host_.StartOnData({kAccountsSummaryView});
  }
  // Lifts the pinned time, so it does not carry over to tests that run later in the same process.
  void TearDown() override { platform::test::SetFixedSystemTime(std::nullopt); }

  // Checks with EXPECT because a gtest ASSERT can't be used in a function that returns a value.
  CTransferFundsView& Open() {
    host_.Navigate(kHomeTransferCommand);
    EXPECT_EQ(kTransferFundsView, host_.CurrentView());
    return *CTransferFundsView::PeekInstance();
  }
  // The zero-based row of the combo box, or CB_ERR (-1) when no account is chosen.
  static int Chosen(const CTransferFundsView& view, TransferField field) {
    return static_cast<int>(SendMessageW(view.GetField(field), CB_GETCURSEL, 0, 0));
  }
  static void Choose(const CTransferFundsView& view, TransferField field, const char* account) {
    KVViewTestHost::Choose(view.GetField(field), KVViewTestHost::IndexOf(account));
  }
  static int Transactions(const char* account) { return KVViewTestHost::Account(account)->GetTransactionCount(0); }

  KVViewTestHost host_;
};

TEST_F(TransferFundsViewTest, OpensOnTodayFromTheFirstAccountToTheSecond) {
  CTransferFundsView& view = Open();
  EXPECT_EQ(0, Chosen(view, kTransferFromField));
  EXPECT_EQ(1, Chosen(view, kTransferToField));
  // The To list holds every account, the one chosen in From included, so choosing the same account
  // twice is possible and has to be refused at OK.
  EXPECT_EQ(static_cast<LRESULT>(KVViewTestHost::AccountNames().size()),
            SendMessageW(view.GetField(kTransferToField), CB_GETCOUNT, 0, 0));
  SYSTEMTIME shown{};
  SendMessageW(view.GetField(kTransferDateField), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown));
  EXPECT_EQ(13, shown.wDay);
  EXPECT_EQ(view.GetField(kTransferDateField), GetFocus());
}

// Amounts are in hundredths: 25.00 typed gives -2500 in Checking and 2500 in Savings. Each side's
// link is the other's id, and the one tick clears both.
TEST_F(TransferFundsViewTest, OkMakesTheLinkedTransfersClearedWhenTicked) {
  CTransferFundsView& view = Open();
  Choose(view, kTransferFromField, "Checking");
  Choose(view, kTransferToField, "Savings");
  KVViewTestHost::SetText(view.GetField(kTransferAmountField), u"25.00");
  SendMessageW(view.GetField(kTransferClearedField), BM_SETCHECK, BST_CHECKED, 0);
  host_.Command(kTransferOkCommand);
  EXPECT_EQ(kAccountsSummaryView, host_.CurrentView());
  const CKVAccount* checking = KVViewTestHost::Account("Checking");
  const CKVAccount* savings = KVViewTestHost::Account("Savings");
  ASSERT_EQ(1, checking->GetTransactionCount(0));
  ASSERT_EQ(1, savings->GetTransactionCount(0));
  const CTransaction* out = checking->GetTransaction(0, 0);
  const CTransaction* in = savings->GetTransaction(0, 0);
  EXPECT_STREQ("Transfer", out->GetName());
  EXPECT_EQ(-2500, out->GetSignedAmount());
  EXPECT_EQ(2500, in->GetSignedAmount());
  EXPECT_EQ(in->GetId(), out->GetTransferLink());
  EXPECT_EQ(out->GetId(), in->GetTransferLink());
  EXPECT_EQ(CTransaction::kCleared, out->GetStatus());
  EXPECT_EQ(CTransaction::kCleared, in->GetStatus());
  EXPECT_EQ(2500, savings->GetClearedBalance());
  // Dividing by the 86400 seconds of a day drops the time of day, so only the calendar day has to
  // agree.
  EXPECT_EQ(GetToday(kDayBoundaryNone) / 86400, out->GetDate() / 86400);
}

TEST_F(TransferFundsViewTest, RefusedTransfersStayWithTheAmountFocused) {
  const struct {
    const char* from;
    const char* to;
    const char16_t* amount;
    const char16_t* told;  // nullptr: nothing is said
  } cases[] = {
      {"Checking", "Checking", u"10", u"You cant transfer to and from the same account."},
      {"Checking", "Savings", u"0", u"Enter a valid amount."},
      {"Checking", "Savings", u"", u"Enter a valid amount."},
      {"Checking", "Savings", u"-", u"Enter a valid amount."},
      // Both sides store a magnitude: the money would go the other way.
      {"Checking", "Savings", u"-5.00", u"Enter a valid amount."},
      {"Checking", nullptr, u"10", nullptr},
  };
  // Each case opens the screen afresh and leaves it by Cancel, so a refused amount or choice does
  // not reach the next one.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + (c.to ? std::string(" to ") + c.to : std::string()));
    CTransferFundsView& view = Open();
    Choose(view, kTransferFromField, c.from);
    // CB_SETCURSEL with -1 clears the choice; without it the To account preset on opening would
    // stay.
    if (c.to != nullptr)
      Choose(view, kTransferToField, c.to);
    else
      SendMessageW(view.GetField(kTransferToField), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    KVViewTestHost::SetText(view.GetField(kTransferAmountField), c.amount);
    // Cleared just before OK, so the count below is of this case's messages alone.
    pt::ClearModalRecords();
    if (c.told != nullptr) pt::ScriptModalAnswer(IDOK);
    host_.Command(kTransferOkCommand);
    EXPECT_EQ(kTransferFundsView, host_.CurrentView());
    EXPECT_EQ(c.told != nullptr ? 1u : 0u, pt::ModalRecords().size());
    if (c.told != nullptr && !pt::ModalRecords().empty()) {
      EXPECT_EQ(c.told, pt::ModalRecords().front().text);
    }
    EXPECT_EQ(view.GetField(kTransferAmountField), GetFocus());
    // Counts can't be negative, so a sum of 0 shows that neither account got a transaction, not
    // even one half of a pair.
    EXPECT_EQ(0, Transactions("Checking") + Transactions("Savings"));
    host_.Command(kTransferCancelCommand);
    EXPECT_EQ(kAccountsSummaryView, host_.CurrentView());
  }
}

TEST_F(TransferFundsViewTest, TheToSideIsInItsOwnCurrency) {
  CCurrencyList* currencies = nullptr;
  KVViewTestHost::Data().GetCurrencyList(&currencies);
  const std::uint8_t home = currencies->GetHomeCurrencyId();
  // At most one of the first two currencies is the home one, so this picks the other.
  CCurrencyItem* other = currencies->GetCurrencyAt(0)->GetId() == home ? currencies->GetCurrencyAt(1)
                                                                        : currencies->GetCurrencyAt(0);
  // The rate divides the amount on its way to the other account: 10.00 is 1000 hundredths, and
  // 1000 / 2.0 stores 500 in Savings while Checking still loses 1000.
  other->SetRate(2.0);
  KVViewTestHost::Account("Savings")->SetCurrencyId(other->GetId());
  CTransferFundsView& view = Open();
  Choose(view, kTransferFromField, "Checking");
  Choose(view, kTransferToField, "Savings");
  KVViewTestHost::SetText(view.GetField(kTransferAmountField), u"10.00");
  host_.Command(kTransferOkCommand);
  ASSERT_EQ(kAccountsSummaryView, host_.CurrentView());
  EXPECT_EQ(-1000, KVViewTestHost::Account("Checking")->GetCurrentBalance());
  EXPECT_EQ(500, KVViewTestHost::Account("Savings")->GetCurrentBalance());
  EXPECT_EQ(CTransaction::kUncleared, KVViewTestHost::Account("Savings")->GetTransaction(0, 0)->GetStatus());
}

// An amount that the other account's currency makes more than its file
// holds is refused as no valid amount; neither side is stored.
TEST_F(TransferFundsViewTest, AnAmountTooLargeInTheOtherCurrencyIsRefused) {
  CCurrencyList* currencies = nullptr;
  KVViewTestHost::Data().GetCurrencyList(&currencies);
  const std::uint8_t home = currencies->GetHomeCurrencyId();
  CCurrencyItem* other = currencies->GetCurrencyAt(0)->GetId() == home ? currencies->GetCurrencyAt(1)
                                                                        : currencies->GetCurrencyAt(0);
  // A rate below 1 makes the To side larger. The amount typed below is 5e18 hundredths, which fits
  // a signed 64-bit integer (about 9.22e18), but divided by 0.5 it becomes 1e19, which does not.
  // So it is the conversion that fails, not the reading of the text.
  other->SetRate(0.5);
  KVViewTestHost::Account("Savings")->SetCurrencyId(other->GetId());
  CTransferFundsView& view = Open();
  Choose(view, kTransferFromField, "Checking");
  Choose(view, kTransferToField, "Savings");
  KVViewTestHost::SetText(view.GetField(kTransferAmountField), u"50000000000000000.00");
  pt::ClearModalRecords();
  pt::ScriptModalAnswer(IDOK);
  host_.Command(kTransferOkCommand);
  EXPECT_EQ(kTransferFundsView, host_.CurrentView());
  ASSERT_EQ(1u, pt::ModalRecords().size());
  EXPECT_EQ(u"Enter a valid amount.", pt::ModalRecords().front().text);
  EXPECT_EQ(view.GetField(kTransferAmountField), GetFocus());
  EXPECT_EQ(0, Transactions("Checking") + Transactions("Savings"));
}

TEST_F(TransferFundsViewTest, TabAndTheArrowsWalkTheFieldsWithoutWrapping) {
  CTransferFundsView& view = Open();
  host_.Key(VK_TAB);
  EXPECT_EQ(view.GetField(kTransferFromField), GetFocus());
  // From the From field, three tabs pass Amount and To and end on Cleared, the last field; one
  // more tab must leave the focus there.
  host_.Key(VK_TAB);
  host_.Key(VK_TAB);
  host_.Key(VK_TAB);
  EXPECT_EQ(view.GetField(kTransferClearedField), GetFocus());
  host_.Key(VK_TAB);
  EXPECT_EQ(view.GetField(kTransferClearedField), GetFocus());
  // The second argument makes the tab go backwards, as with Shift held.
  host_.Key(VK_TAB, true);
  EXPECT_EQ(view.GetField(kTransferToField), GetFocus());
  host_.Key(VK_UP);
  EXPECT_EQ(view.GetField(kTransferAmountField), GetFocus());
}

// From and To widen to show "American Express" whole where the screen has
// the room, and stay on it at every size.
TEST(TransferFundsChoices, AnAccountNameShowsWhole) {
  for (const char* screen : {"240x320@96", "480x640@192", "240x240@96", "480x480@192"}) {
    SCOPED_TRACE(screen);
    KVViewTestHost host(screen);
    host.StartOnData({kAccountsSummaryView});
    host.Navigate(kHomeTransferCommand);
    ASSERT_EQ(kTransferFundsView, host.CurrentView());
    const CTransferFundsView& view = *CTransferFundsView::PeekInstance();
    RECT client{};
    GetClientRect(view.GetWindow(), &client);
    for (TransferField field : {kTransferFromField, kTransferToField}) {
      HWND combo = view.GetField(field);
      // Taken in client coordinates, so its right edge can be compared with the client area's.
      const RECT box = KVViewTestHost::InClient(combo);
      HDC dc = GetDC(combo);
      // The text inset grows with the resolution: at 96 dpi it is 3 pixels a side, at 192 dpi 6,
      // so borders and insets take 8 or 14 pixels before the arrow's width is added.
      const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
      ReleaseDC(combo, dc);
      // The borders, the text's inset on either side and the arrow.
      const int room = 2 + 2 * (3 * dpi / 96) + GetSystemMetrics(SM_CXVSCROLL);
      EXPECT_GE(box.right - box.left, KVTextExtent::Width(combo, nullptr, u"American Express") + room) << field;
      EXPECT_LE(box.right, client.right) << field;
    }
    // Nothing was chosen here: From opens on the first account, which is the long name being
    // measured.
    EXPECT_EQ(u"American Express", KVViewTestHost::Text(view.GetField(kTransferFromField)));
    host.KeepPictureOnFailure(std::string("transfer-choices-") + screen);
  }
}

}  // namespace
