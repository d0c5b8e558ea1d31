// The review, match and summary views over waiting entries the test puts
// in the register: where the review starts and goes after each Accept,
// Next and Prev at the ends, a proposal moved between entries of either
// filter, No Match, Cancel, a partner that is gone, and Accept All.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "model/CTransaction.h"
#include "model/DateUtils.h"
#include "screens/KVTextExtent.h"
#include "testing/KVViewTestHost.h"
#include "screens/online/CMatchTransactionView.h"
#include "screens/online/COnlineSummaryView.h"
#include "screens/online/CReviewTransactionView.h"
#include "screens/online/DownloadEntryLine.h"
#include "testing/KVKitScreens.h"
#include "testing/KVListColumnsCheck.h"

namespace {

using namespace kv_test;

// Handed to the host as it starts. The tests below never look at these views; they begin at the
// register.
const std::vector<ViewId> kStandIns = {kAccountsSummaryView, kChooseIconView, kOnlineSetupView};

// Used as the account's index in the list, in the model and in the navigation to the register.
constexpr int kChecking = 1;

// Builds waiting entries by hand instead of downloading them, so a test can choose each entry's
// origin, FITID and proposed partner. OpenReview and ChangeMatchTo drive the views, while Label,
// Bank and Proposed read the review's fields. Both helpers assert inside themselves, which only
// ends the helper, so callers wrap them in ASSERT_NO_FATAL_FAILURE to stop the test too.
class ReviewViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.StartOnData(kStandIns);
    account_ = KVViewTestHost::Data().GetAccount(kChecking);
    ASSERT_NE(nullptr, account_);
    // Filters 5 and 6 are the waiting downloads and the waiting imports; the prompt setting is
    // switched off for both.
    account_->SetReviewPrompt(5, false);
    account_->SetReviewPrompt(6, false);
    CKVModel::GetInstance().SetCurrentAccountIndex(kChecking);
  }
  // Dated a day apart in the order made; a waiting one with a FITID is a
  // download, without one an import.
  CTransaction* Add(const char* payee, std::int64_t amount, std::uint8_t origin = CTransaction::kEntered,
                    const char* fitId = "", const CTransaction* partner = nullptr) {
    auto* t = new CTransaction();
    // Dates are seconds in 32 unsigned bits: 86400 is one day, and the start leaves about 4500
    // days before the value would wrap. The counter does not go back when a transaction is
    // deleted.
    t->SetDate(3'900'000'000u + 86400u * static_cast<std::uint32_t>(added_++));
    t->SetTypeId(kWithdrawalTypeUid);
    t->SetAmount(amount);
    t->SetPayee(payee);
    t->SetOrigin(origin);
    t->SetFitId(fitId);
    // The proposal is held as the partner's id, not as a pointer, so the partner can be deleted
    // while the entry still names it.
    if (partner != nullptr) t->SetMatchedId(partner->GetId());
    EXPECT_EQ(0, account_->InsertTransaction(t));
    return t;
  }
  // The amount is 500 for each, so entries are told apart by payee. An empty FITID makes an import
  // of it.
  CTransaction* Download(const char* payee, const char* fitId, const CTransaction* partner = nullptr) {
    return Add(payee, 500, CTransaction::kWaiting, fitId, partner);
  }
  // From the register, as a waiting row or its prompt opens the review.
  void OpenReview(int position, std::uint32_t filter) {
    host_.Navigate(kOpenAccountEvent, kChecking);
    ASSERT_EQ(kRegisterView, host_.CurrentView());
    // The position goes as a raw pointer in the message parameter and is not freed here. It counts
    // from 0, so 2 opens " 3 of 3 ".
    host_.Navigate(kRegisterReviewEvent, reinterpret_cast<LPARAM>(new ReviewPosition{position, filter}));
    ASSERT_EQ(kReviewDownloadedView, host_.CurrentView());
  }
  static CReviewTransactionView& Review() { return *CReviewTransactionView::PeekInstance(); }
  static std::u16string Label() { return KVViewTestHost::Text(Review().GetPositionLabel()); }
  static std::u16string Bank() { return KVViewTestHost::Text(Review().GetBankField()); }
  static std::u16string Proposed() { return KVViewTestHost::Text(Review().GetMatchField()); }
  static bool Shows(const std::u16string& field, const char16_t* payee) {
    return field.find(payee) != std::u16string::npos;
  }
  // Change Match, the candidate with this payee, then Match.
  void ChangeMatchTo(const char16_t* payee) {
    host_.Command(kReviewChangeMatchCommand);
    ASSERT_EQ(kMatchTransactionView, host_.CurrentView());
    CMatchTransactionView& match = *CMatchTransactionView::PeekInstance();
    // Column 2 is the payee, and the first row with it is taken. Running off the end means there
    // is no such candidate, which the assertion catches before the row is selected.
    int row = 0;
    while (row < match.GetCandidateCount() && match.CellText(row, 2) != payee) ++row;
    ASSERT_LT(row, match.GetCandidateCount());
    LVITEMW selected{};
    selected.stateMask = selected.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(match.GetList(), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&selected));
    // Lets the selection settle in the view before Match is sent.
    pt::PumpUntilIdle();
    host_.Command(kMatchCommand);
    ASSERT_EQ(kReviewDownloadedView, host_.CurrentView());
  }
  // Greyed items of the review's menu as it opens.
  static std::pair<bool, bool> PrevNextGreyed() {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, kReviewNextCommand, u"Next");
    AppendMenuW(menu, MF_STRING, kReviewPrevCommand, u"Prev");
    SendMessageW(Review().GetWindow(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    const bool prev = (GetMenuState(menu, kReviewPrevCommand, MF_BYCOMMAND) & MF_GRAYED) != 0;
    const bool next = (GetMenuState(menu, kReviewNextCommand, MF_BYCOMMAND) & MF_GRAYED) != 0;
    DestroyMenu(menu);
    return {prev, next};
  }

  KVViewTestHost host_;
  CKVAccount* account_ = nullptr;
  int added_ = 0;
};

// Covers the position after each Accept. The entry that follows takes the freed place; if the last
// was accepted, the review steps back to the new last one.
TEST_F(ReviewViewsTest, AcceptWalksTheEntriesAndNextAndPrevStopAtTheEnds) {
  Download("One", "F1");
  Download("Two", "F2");
  Download("Three", "F3");
  ASSERT_NO_FATAL_FAILURE(OpenReview(2, kReviewDownloadedFilter));
  EXPECT_EQ(u" 3 of 3 ", Label());
  EXPECT_EQ(std::make_pair(false, true), PrevNextGreyed());
  host_.Key(VK_RIGHT);
  EXPECT_EQ(u" 3 of 3 ", Label()) << "Next on the last does nothing";
  // Two steps back from the third entry reach the first, which is also the far end for the menu
  // check.
  host_.Key(VK_LEFT);
  host_.Key(VK_LEFT);
  EXPECT_EQ(u" 1 of 3 ", Label());
  EXPECT_EQ(std::make_pair(true, false), PrevNextGreyed()) << "Prev on the first is greyed";
  host_.Command(kReviewNextCommand);
  host_.Command(kReviewNextCommand);

  // The last accepted: the one before it, now the last of two.
  host_.Command(kReviewAcceptCommand);
  EXPECT_EQ(u" 2 of 2 ", Label());
  EXPECT_TRUE(Shows(Bank(), u"Two"));
  // Goes back to "One" and accepts it. "Two" moves up from second to first, so the label reads 1
  // of 1 with the same entry on show.
  host_.Command(kReviewPrevCommand);
  host_.Command(kReviewAcceptCommand);
  EXPECT_EQ(u" 1 of 1 ", Label());
  EXPECT_TRUE(Shows(Bank(), u"Two"));
  host_.Command(kReviewAcceptCommand);
  EXPECT_EQ(kRegisterView, host_.CurrentView());
  // Accepting changes an entry's state and does not remove it: nothing waits any more, but the
  // register still counts three.
  EXPECT_EQ(0, account_->GetTransactionCount(kReviewDownloadedFilter));
  EXPECT_EQ(3, account_->GetTransactionCount(0));
}

// A proposal taken for an import leaves the download that had it without
// one; No Match then Accept adds the entry and leaves the register
// transaction as it was; Cancel changes nothing.
TEST_F(ReviewViewsTest, ChangeMatchAcrossFiltersNoMatchAndCancel) {
  // Two register transactions, each proposed by one entry: the rent by the download, the shop by
  // the import.
  const CTransaction* rent = Add("Rent", 500);
  const CTransaction* shop = Add("Shop", 500);
  Download("Bank rent", "F1", rent);
  Download("Imported", "", shop);
  ASSERT_NO_FATAL_FAILURE(OpenReview(0, kReviewImportedFilter));
  EXPECT_TRUE(Shows(Proposed(), u"Shop"));

  // The rent is still the download's proposal at this point and yet is offered to the import.
  // Taking it moves the proposal, so one register transaction is never the partner of both.
  ASSERT_NO_FATAL_FAILURE(ChangeMatchTo(u"Rent"));
  // The label counts the entries of the open filter, and there is a single import.
  EXPECT_EQ(u" 1 of 1 ", Label());
  EXPECT_TRUE(Shows(Proposed(), u"Rent"));
  host_.Command(kReviewCloseCommand);
  ASSERT_NO_FATAL_FAILURE(OpenReview(0, kReviewDownloadedFilter));
  EXPECT_EQ(u"(No Match)", Proposed()) << "the download no longer proposes the rent";
  host_.Command(kReviewCloseCommand);

  // Cancel keeps the import's proposal; No Match clears it.
  ASSERT_NO_FATAL_FAILURE(OpenReview(0, kReviewImportedFilter));
  // Cancel comes before No Match, so the proposal it must leave alone is still there to check.
  host_.Command(kReviewChangeMatchCommand);
  host_.Command(kMatchCancelCommand);
  EXPECT_TRUE(Shows(Proposed(), u"Rent"));
  host_.Command(kReviewChangeMatchCommand);
  host_.Command(kNoMatchCommand);
  EXPECT_EQ(u"(No Match)", Proposed());
  EXPECT_EQ(u"Do you want to accept the new Transaction?", KVViewTestHost::Text(Review().GetPrompt()));
  host_.Command(kReviewAcceptCommand);
  EXPECT_EQ(kRegisterView, host_.CurrentView());
  // Rent, shop, the accepted import and the download still waiting make four. Had the import been
  // merged into the rent, there would be three.
  EXPECT_EQ(4, account_->GetTransactionCount(0));
  EXPECT_STREQ("Rent", account_->FindTransaction(rent->GetId())->GetName());
  EXPECT_EQ(CTransaction::kEntered, rent->GetOrigin());
}

TEST_F(ReviewViewsTest, AnEntryWhosePartnerIsGoneIsAcceptedAsNew) {
  CTransaction* gone = Add("Gone", 500);
  const CTransaction* download = Download("Bank", "F1", gone);
  // Deleted after the download was given its id, so the entry points to a partner that can no
  // longer be found.
  ASSERT_EQ(0, account_->DeleteTransaction(gone, false));
  ASSERT_NO_FATAL_FAILURE(OpenReview(0, kReviewDownloadedFilter));
  EXPECT_EQ(u"(No Match)", Proposed());
  host_.Command(kReviewAcceptCommand);
  EXPECT_EQ(kRegisterView, host_.CurrentView());
  // Accepted in its own right: a merge would have left the download deleted and the partner
  // changed.
  EXPECT_EQ(CTransaction::kAccepted, download->GetOrigin());
  EXPECT_FALSE(download->IsDeleted());
}

// A position past the entries shows nothing, and Accept and the match
// view's Match change nothing.
TEST_F(ReviewViewsTest, APositionPastTheEntriesChangesNothing) {
  const CTransaction* rent = Add("Rent", 500);
  const CTransaction* download = Download("Bank", "F1");
  // There is one entry, at position 0, so 5 finds none and the label stays empty.
  ASSERT_NO_FATAL_FAILURE(OpenReview(5, kReviewDownloadedFilter));
  EXPECT_EQ(u"", Label());
  host_.Command(kReviewAcceptCommand);
  EXPECT_EQ(kReviewDownloadedView, host_.CurrentView());
  // Opens the match view directly with the same bad position, so that view too has to cope without
  // an entry.
  host_.Navigate(kReviewChangeMatchCommand, 5);
  ASSERT_EQ(kMatchTransactionView, host_.CurrentView());
  EXPECT_EQ(nullptr, CMatchTransactionView::PeekInstance()->GetEntry());
  host_.Command(kNoMatchCommand);
  EXPECT_EQ(kReviewDownloadedView, host_.CurrentView());
  // The one real entry still waits, and the rent was not tied to anything.
  EXPECT_EQ(CTransaction::kWaiting, download->GetOrigin());
  EXPECT_TRUE(ItemUid::IsZero(rent->GetMatchedId()));
}

TEST_F(ReviewViewsTest, TheSummaryCountsDownloadsOnlyAndAcceptAllLeavesTheImports) {
  const CTransaction* rent = Add("Rent", 500);
  CTransaction* gone = Add("Gone", 500);
  Download("Bank rent", "F1", rent);
  Download("Bank gone", "F2", gone);
  Download("Bank new", "F3");
  // An import that proposes the rent as well. It must raise neither the download count nor the
  // match count.
  Download("Imported", "", rent);
  ASSERT_EQ(0, account_->DeleteTransaction(gone, false));
  host_.Navigate(kOpenAccountEvent, kChecking);
  // Navigates straight to the summary instead of sending the menu command, so no server is needed
  // and the counts come from the entries just added.
  host_.Navigate(kRegisterGoOnlineCommand);
  ASSERT_EQ(kOnlineSummaryView, host_.CurrentView());
  COnlineSummaryView& summary = *COnlineSummaryView::PeekInstance();
  // Three downloads: the one with the rent is a match, the one whose partner is gone and the one
  // without a partner are new. So 1 + 2 = 3, and the import is left out.
  EXPECT_EQ(3, summary.GetDownloaded());
  EXPECT_EQ(1, summary.GetMatched()) << "a partner that is gone is no match";
  EXPECT_EQ(2, summary.GetNew());

  host_.Command(kSummaryReviewLaterCommand);
  EXPECT_EQ(kRegisterView, host_.CurrentView());
  // Review Later decides nothing; the three still wait when the summary is opened again.
  EXPECT_EQ(3, account_->GetTransactionCount(kReviewDownloadedFilter));

  host_.Navigate(kRegisterGoOnlineCommand);
  host_.Command(kSummaryAcceptAllCommand);
  EXPECT_EQ(kRegisterView, host_.CurrentView());
  EXPECT_EQ(0, account_->GetTransactionCount(kReviewDownloadedFilter));
  EXPECT_EQ(1, account_->GetTransactionCount(kReviewImportedFilter));

  ASSERT_NO_FATAL_FAILURE(OpenReview(0, kReviewImportedFilter));
  // In the review, Accept All works on the filter that is open, so here it takes the import the
  // summary left behind.
  host_.Command(kReviewAcceptAllCommand);
  EXPECT_EQ(kRegisterView, host_.CurrentView());
  EXPECT_EQ(0, account_->GetTransactionCount(kReviewImportedFilter));
}

// The bank entry's line keeps its date, check number and amount whole at
// both sizes, within the field's width in the font the field draws with.
TEST_F(ReviewViewsTest, TheEntryLineShowsItsAmountWholeAtBothSizes) {
  for (const char* screen : {"240x320@96", "480x640@192"}) {
    SCOPED_TRACE(screen);
    pt::SetScreen(screen);
    CTransaction* check = Add("CHECKING ACCOUNT PAYMENT", 10000, CTransaction::kWaiting, "F1");
    // The fields run from the smallest unit up, with the day before the month: 12, 16, 12, 2026 is
    // noon on 12/16/2026. Two digits in both day and month make the date long.
    check->SetDate(FieldsToPalmDateTime(PalmDateTimeFields{0, 0, 12, 16, 12, 2026}));
    // The type and number are set after the insertion but before the review opens, so the line is
    // built from them.
    check->SetTypeId(kCheckTypeUid);
    check->SetCheckNumber(1001);
    ASSERT_NO_FATAL_FAILURE(OpenReview(0, kReviewDownloadedFilter));
    const std::u16string line = Bank();
    // Finding the text at 0 means the line starts with it: date, check number and at least three
    // letters of the payee. Whatever has to give way is cut from the payee.
    EXPECT_EQ(0u, line.find(u"12/16/2026   1001   CHE")) << std::string(line.begin(), line.end());
    // The last ten characters are three separating spaces and the seven of "-100.00".
    EXPECT_EQ(u"   -100.00", line.substr(line.size() - 10)) << std::string(line.begin(), line.end());

    HWND field = Review().GetBankField();
    RECT box{};
    GetClientRect(field, &box);
    // Measured in the control's own font, since another font would give another width. A client
    // area starts at 0, so box.right is its width.
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(field, WM_GETFONT, 0, 0));
    EXPECT_LE(KVTextExtent::Width(field, font, line), box.right);
    host_.KeepPictureOnFailure(std::string("review-line-") + screen);
    host_.Command(kReviewCloseCommand);
    // Removed before the next size, so that position 0 is again the one waiting entry.
    ASSERT_EQ(0, account_->DeleteTransaction(check, false));
  }
}

// At every size the payee, which names the entry, shows no less than a
// quarter of the line would hold, and an amount of thousands stays whole
// where the type and payee can give way to two letters and "...".
TEST_F(ReviewViewsTest, TheEntryLineKeepsThePayeeAndABigAmount) {
  for (const char* screen : kKitScreens) {
    SCOPED_TRACE(screen);
    pt::SetScreen(screen);
    // 45.20 leaves room for a fair part of the payee, while 45,200.00 takes more of the line and
    // is asked to leave two letters of it.
    for (const std::int64_t amount : {std::int64_t{4520}, std::int64_t{4'520'000}}) {
      CTransaction* entry = Add("CHECKING ACCOUNT PAYMENT", amount, CTransaction::kWaiting, "F1");
      entry->SetDate(FieldsToPalmDateTime(PalmDateTimeFields{0, 0, 12, 16, 12, 2026}));
      ASSERT_NO_FATAL_FAILURE(OpenReview(0, kReviewDownloadedFilter));
      const std::u16string line = Bank();
      SCOPED_TRACE(platform::Utf16ToUtf8(line));
      // The expected text comes from the same function that makes the line's amount, so the check
      // is that it stands uncut at the end, whatever its format.
      const std::u16string amountText = DownloadEntryLine::Piece(*entry, &KVViewTestHost::Data(), DownloadEntryLine::kAmountPiece);
      EXPECT_EQ(amountText, line.substr(line.size() - amountText.size()));
      // The type here is a withdrawal, whose name has no capital "CH", so the first hit is the
      // payee.
      const std::size_t payee = line.find(u"CH");
      ASSERT_NE(std::u16string::npos, payee) << "two letters of the payee";
      if (amount == 4520) {
        HWND field = Review().GetBankField();
        RECT box{};
        GetClientRect(field, &box);
        HDC dc = GetDC(field);
        // The field's font has to be selected for the measuring, and the old one is put back
        // before the context is released.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(field, WM_GETFONT, 0, 0)));
        const std::u16string quarter = KVTextExtent::FitWithEllipsis(dc, u"CHECKING ACCOUNT PAYMENT", box.right / 4);
        SelectObject(dc, old);
        ReleaseDC(field, dc);
        // The three dots are dropped from the quarter-width text, and what is left must begin
        // exactly where the payee begins, which makes the difference 0. A later hit or none gives
        // another number.
        EXPECT_EQ(0u, line.find(quarter.substr(0, quarter.size() - 3), payee) - payee) << platform::Utf16ToUtf8(quarter);
      }
      if (const char* shots = std::getenv("KORAVEL_TEST_SHOTS"))
        pt::WriteScreenPng(std::string(shots) + "/review-line-" + std::to_string(amount) + "-" + screen + ".png");
      host_.KeepPictureOnFailure(std::string("review-payee-") + screen);
      host_.Command(kReviewCloseCommand);
      // Each round adds its own entry, so the old one has to go or it would be the one at position
      // 0.
      ASSERT_EQ(0, account_->DeleteTransaction(entry, false));
    }
  }
}

// The match list's Amount and Date columns hold their widest texts at
// every size; the other columns share the rest.
TEST_F(ReviewViewsTest, TheMatchListFitsItsColumnsAtEverySize) {
  // Supplies the wide texts: an amount of 99,999,999,999.99 and a date with two digits in both day
  // and month.
  Add("Big", 9'999'999'999'999)->SetDate(FieldsToPalmDateTime(PalmDateTimeFields{0, 0, 12, 16, 12, 2026}));
  Add("Rent", 120'000);
  Download("Bank rent", "F1");
  // The square screens are included because the columns must fit there as well as on the tall
  // ones.
  for (const char* screen : {"240x320@96", "480x640@192", "240x240@96", "480x480@192"}) {
    SCOPED_TRACE(screen);
    pt::SetScreen(screen);
    ASSERT_NO_FATAL_FAILURE(OpenReview(0, kReviewDownloadedFilter));
    host_.Command(kReviewChangeMatchCommand);
    ASSERT_EQ(kMatchTransactionView, host_.CurrentView());
    HWND list = CMatchTransactionView::PeekInstance()->GetList();
    ASSERT_NO_FATAL_FAILURE(kv_test::ExpectColumnsFit(list, screen));
    if (const char* shots = std::getenv("KORAVEL_TEST_SHOTS"))
      pt::WriteScreenPng(std::string(shots) + "/columns-match-" + screen + ".png");
    host_.KeepPictureOnFailure(std::string("match-amount-") + screen);
    // Back through the review to the register, so the next size lays out both views afresh.
    host_.Command(kMatchCancelCommand);
    host_.Command(kReviewCloseCommand);
  }
}

}  // namespace
