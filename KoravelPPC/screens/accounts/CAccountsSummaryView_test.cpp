/*
 * Runs the account summary screen in a hosted main controller and checks what reaches its windows,
 * pixels, settings and account data. A test builds a KVViewTestHost, then either calls Start on
 * the default data or calls LoadDataOnly, edits accounts and calls ShowHome, so that the rows are
 * built from the edited balances. Commands, keys and taps go in through the host; the outcome is
 * read from the view's getters and from window messages. Views opened from here are replaced
 * through StandInFor, and StandIn::created, which is shared by the tests, lists their ids. Leaving
 * the screen deletes the view, so its pointer has to be fetched again after coming back.
 */
#include "screens/accounts/CAccountsSummaryView.h"

#include <gtest/gtest.h>

#include "platform/testing_pixels.h"
#include "screens/KVListRowPainter.h"
#include "screens/accounts/CAccountsSummaryView.h"
#include "testing/KVViewTestHost.h"

namespace {

using namespace kv_test;

// The order matters: the tests address accounts by these positions, such as 1 for Checking, 3 for
// Savings and 4 for Visa.
const char16_t* const kDefaultAccounts[] = {u"American Express", u"Checking", u"Master Card",
                                             u"Savings", u"Visa"};

// The count given to GetWindowTextW includes the terminating null, so at most 126 characters come
// back and a longer text is cut.
std::u16string WindowText(HWND window) {
  WCHAR text[128] = {};
  GetWindowTextW(window, text, 127);
  return text;
}

using platform::testing::CountPixels;

// The last argument is the number of pixels wanted, and the fourth chooses between pixels of the
// colour and pixels of another one. The comparison with 1 relies on the count stopping there,
// however many pixels match.
bool AnyPixelIn(HWND window, const RECT& area, COLORREF colour) {
  return CountPixels(window, area, colour, true, 1) == 1;
}

bool AnyPixelIn(HWND window, COLORREF colour) {
  RECT client{};
  GetClientRect(window, &client);
  return AnyPixelIn(window, client, colour);
}

// Succeeds once the wanted number of differing pixels is found, so a few stray pixels can be told
// from a drawn picture by raising that number.
bool HasPixelsOtherThan(HWND window, const RECT& area, COLORREF colour, int wanted) {
  return CountPixels(window, area, colour, false, wanted) == wanted;
}

// Screen coordinates let sibling windows be compared with each other. A client position must go
// through OnScreen before it is compared with such a box.
RECT ScreenRectOf(HWND window) {
  RECT box{};
  GetWindowRect(window, &box);
  return box;
}

// The parameter is the screen description handed to the host: width, height and DPI, as in
// 240x320@96.
class FirstStart : public ::testing::TestWithParam<const char*> {};

TEST_P(FirstStart, ShowsTheFiveDefaultAccountsWithZeroBalancesAndTheTotal) {
  KVViewTestHost host(GetParam());
  host.Start();
  ASSERT_NE(nullptr, host.View<CAccountsSummaryView>());
  EXPECT_EQ(kAccountsSummaryView, host.CurrentView());
  const auto& rows = host.View<CAccountsSummaryView>()->GetRows();
  ASSERT_EQ(5u, rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(kDefaultAccounts[i], rows[i].name);
    EXPECT_EQ(0, rows[i].balance);
    EXPECT_EQ(u"$ 0 ", rows[i].amountText);  // a zero amount is written as 0
  }
  // The list control keeps its own item count, so it is checked apart from the view's rows.
  EXPECT_EQ(5, SendMessageW(host.View<CAccountsSummaryView>()->GetList(), LVM_GETITEMCOUNT, 0, 0));
  EXPECT_EQ(u"$ 0 ", WindowText(host.View<CAccountsSummaryView>()->GetTotalLabel()));
  EXPECT_EQ(0, host.View<CAccountsSummaryView>()->GetSelectedRow());  // the first account is selected once per run
  EXPECT_EQ(host.View<CAccountsSummaryView>()->GetList(), GetFocus());

  // Title, rows, combo, total and bar all lie on the screen without overlapping.
  RECT list = ScreenRectOf(host.View<CAccountsSummaryView>()->GetList());
  RECT combo = ScreenRectOf(host.View<CAccountsSummaryView>()->GetCombo());
  RECT label = ScreenRectOf(host.View<CAccountsSummaryView>()->GetTotalLabel());
  RECT client{};
  GetClientRect(host.Window(), &client);
  // The bar is drawn on the view and has no window of its own to measure, so its top is worked out
  // from the client height and converted to screen coordinates.
  POINT barTop = host.OnScreen(0, client.bottom - 30);
  EXPECT_LE(list.bottom, combo.top);
  EXPECT_LE(combo.bottom, barTop.y);
  EXPECT_LE(label.bottom, barTop.y);
  EXPECT_LE(combo.right, label.left);
  // The seven button pictures, one in each seventh of the bar.
  for (int i = 0; i < kHomeButtonCount; ++i) {
    // Multiplying before dividing spreads the rounding and ends the last cell exactly at the right
    // edge. With seven buttons on a client 240 wide, the first cell is 0 to 34 and the last 205 to
    // 240.
    RECT cell{i * client.right / kHomeButtonCount, client.bottom - 30,
              (i + 1) * client.right / kHomeButtonCount, client.bottom};
    // Ten pixels that are not white count as a picture; a cell left as bare white background
    // fails.
    EXPECT_TRUE(HasPixelsOtherThan(host.Window(), cell, RGB(255, 255, 255), 10)) << "button " << i;
  }
  // The title area ends where the list begins. The list's top is a screen coordinate, so the
  // screen position of the client origin is subtracted to get back to client coordinates.
  RECT title{0, 0, client.right / 2, list.top - host.OnScreen(0, 0).y};
  EXPECT_TRUE(AnyPixelIn(host.Window(), title, GetSysColor(COLOR_ACTIVECAPTION)));
  host.KeepPictureOnFailure(std::string("home_first_start_") + GetParam());
}

// Test names may hold only letters, digits and underscores, so the screen text itself cannot
// serve. The first character decides the name: a further screen not starting with 2 would also
// become Vga192, and duplicate names are rejected.
INSTANTIATE_TEST_SUITE_P(Screens, FirstStart, ::testing::Values("240x320@96", "480x640@192"),
                         [](const auto& info) {
                           return std::string(info.param)[0] == '2' ? "Qvga96" : "Vga192";
                         });

// Pixel width of the text without any column padding. A fresh device context does not carry the
// list's font, so it is selected for the measurement and the previous one put back before the
// context is released.
int TextWidthInListFont(HWND list, const std::u16string& text) {
  HDC dc = GetDC(list);
  HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(list, dc);
  return size.cx;
}

// The number is how many accounts are added to the five defaults. With 12 the list has 17 rows,
// for the case with a scroll bar.
class ColumnsFit : public ::testing::TestWithParam<std::tuple<const char*, int>> {};

TEST_P(ColumnsFit, TheColumnsFillTheListBesideItsScrollBarAndTheAmountsFit) {
  const auto [screen, added] = GetParam();
  KVViewTestHost host(screen);
  host.LoadDataOnly();
  CKVAccountList* data = CKVModel::GetInstance().GetAccountList();
  ASSERT_NE(nullptr, data);
  for (int i = 0; i < added; ++i) {
    // The account is built on the list and handed to AddAccount; the test keeps no ownership and
    // does not delete it.
    auto* account = new CKVAccount(data);
    account->SetName(("Extra " + std::to_string(i)).c_str());
    data->AddAccount(account);
  }
  // Balances are in hundredths, so this is -1234567.89, a long text for the amount column to hold.
  // It is set before ShowHome so that the columns are fitted to it.
  data->GetAccount(0)->SetCurrentBalance(-123456789);
  host.ShowHome();
  ASSERT_NE(nullptr, host.View<CAccountsSummaryView>());
  HWND list = host.View<CAccountsSummaryView>()->GetList();
  RECT client{};
  // The client rectangle leaves out a visible vertical scroll bar, so the same sum of widths is
  // right with and without one.
  GetClientRect(list, &client);
  int amount = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0));
  int name = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
  EXPECT_EQ(client.right, name + amount);
  EXPECT_GE(amount, TextWidthInListFont(list, host.View<CAccountsSummaryView>()->GetRows()[0].amountText));
  EXPECT_GE(amount, TextWidthInListFont(list, u"Amount"));
  host.KeepPictureOnFailure(std::string("home_columns_") + screen);
}

INSTANTIATE_TEST_SUITE_P(Screens, ColumnsFit,
                         ::testing::Combine(::testing::Values("240x320@96", "480x640@192"),
                                            ::testing::Values(0, 12)));

TEST(AccountsSummary, NegativeBalancesAndTotalsShowInRed) {
  KVViewTestHost host;
  host.LoadDataOnly();
  CKVAccountList* data = CKVModel::GetInstance().GetAccountList();
  ASSERT_NE(nullptr, data);
  // In hundredths: -1234.56. The other accounts stay at zero, so the total must be this same
  // amount.
  data->GetAccount(1)->SetCurrentBalance(-123456);
  host.ShowHome();
  ASSERT_NE(nullptr, host.View<CAccountsSummaryView>());
  EXPECT_EQ(u"$ -1234.56 ", host.View<CAccountsSummaryView>()->GetRows()[1].amountText);
  EXPECT_EQ(-123456, host.View<CAccountsSummaryView>()->GetTotal());
  RECT row{};
  // LVM_GETSUBITEMRECT takes its input in the rectangle it fills: top holds the column index, here
  // the amounts, and left the part wanted.
  row.top = 1;
  row.left = LVIR_BOUNDS;
  HWND list = host.View<CAccountsSummaryView>()->GetList();
  SendMessageW(list, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
  EXPECT_TRUE(AnyPixelIn(list, row, kNegativeAmountColour));
  // A new rectangle is needed because the call overwrote the inputs in the first one. Row 2 has a
  // zero balance and must show none of the red.
  RECT otherRow{};
  otherRow.top = 1;
  otherRow.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETSUBITEMRECT, 2, reinterpret_cast<LPARAM>(&otherRow));
  EXPECT_FALSE(AnyPixelIn(list, otherRow, kNegativeAmountColour));
  EXPECT_TRUE(AnyPixelIn(host.View<CAccountsSummaryView>()->GetTotalLabel(), kNegativeAmountColour));
  EXPECT_FALSE(AnyPixelIn(host.View<CAccountsSummaryView>()->GetTotalLabel(), GetSysColor(COLOR_BTNFACE)))
      << "the total lies on the view's background";
  host.KeepPictureOnFailure("home_negative");
}

TEST(AccountsSummary, MenuResourceCarriesTheSoftKeysAndSubmenus) {
  KVViewTestHost host;
  HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(kAccountsSummaryMenuId));
  ASSERT_NE(nullptr, menu);
  // The first item is a plain command for one soft key and the second a popup for the other, so
  // they are read with GetMenuItemID and GetSubMenu respectively.
  ASSERT_EQ(2, GetMenuItemCount(menu));
  EXPECT_EQ(kHomeNewCommand, GetMenuItemID(menu, 0));
  HMENU main = GetSubMenu(menu, 1);
  ASSERT_NE(nullptr, main);
  // About, Accounts, Settings, List, Exit.
  ASSERT_EQ(5, GetMenuItemCount(main));
  EXPECT_EQ(kHomeAboutCommand, GetMenuItemID(main, 0));
  EXPECT_EQ(kHomeExitCommand, GetMenuItemID(main, 4));
  EXPECT_EQ(7, GetMenuItemCount(GetSubMenu(main, 1)));
  EXPECT_EQ(3, GetMenuItemCount(GetSubMenu(main, 2)));
  EXPECT_EQ(6, GetMenuItemCount(GetSubMenu(main, 3)));
  WCHAR text[64] = {};
  // Looked up by position: 5 is the last of the six entries in the List submenu.
  GetMenuStringW(GetSubMenu(main, 3), 5, text, 63, MF_BYPOSITION);
  EXPECT_EQ(std::u16string(u"Edit Scheduled Transactions"), text);
  // A loaded menu that is not attached to a window must be destroyed by its loader; its submenus
  // go with it.
  DestroyMenu(menu);
}

TEST(AccountsSummary, CommandsAndButtonsOpenTheirViews) {
  KVViewTestHost host;
  // Includes the ids expected in the table below and 14 for the soft key, so that these openings
  // are recorded in StandIn::created.
  host.StandInFor({3, 6, 7, 10, 13, 14, 37, 58, 19, 22, 16, 25, 28, 57, 11, 8});
  // A row gives either a command, with button -1 unused, or command 0 and a button index. The
  // button rows lead to the same views as the commands for accounts, transfer, reports, budgets
  // and upcoming.
  struct Case {
    UINT command;  // 0: a tap on the button
    int button;
    ViewId expected;
  } cases[] = {
      {kHomeAboutCommand, -1, 3},     {kHomeEditAccountsCommand, -1, 13},
      {kHomeTransferCommand, -1, 37}, {kHomeReportsCommand, -1, 6},
      {kHomeBudgetsCommand, -1, 7},   {kHomeUpcomingCommand, -1, 58},
      {kHomeFontCommand, -1, 11},     {kHomeSetPasswordCommand, -1, 8},
      {kHomeEditPayeesCommand, -1, 19}, {kHomeEditCategoriesCommand, -1, 22},
      {kHomeEditClassesCommand, -1, 16}, {kHomeEditCurrenciesCommand, -1, 25},
      {kHomeEditTransactionTypesCommand, -1, 28}, {kHomeEditScheduledCommand, -1, 57},
      {0, 0, 13}, {0, 1, 37}, {0, 2, 6}, {0, 3, 7}, {0, 4, 58},
  };
  host.Start();
  for (const Case& c : cases) {
    ASSERT_NE(nullptr, host.View<CAccountsSummaryView>());
    // The list is shared and keeps growing; without clearing it the previous case's id would still
    // be there and the comparison with a single id would fail.
    StandIn::created.clear();
    if (c.command != 0)
      host.Command(c.command);
    else
      host.TapButton(c.button);
    ASSERT_EQ(std::vector<ViewId>{c.expected}, StandIn::created) << c.command << " " << c.button;
    EXPECT_EQ(nullptr, host.View<CAccountsSummaryView>());  // the home view is left and deleted
    // Going back is posted, so it happens only when the messages are pumped. The next round
    // depends on it, since it starts by requiring a home view.
    PostMessageW(CKVMainController::GetInstance().GetWindow(), WM_APP_BACK, 0, 0);
    pt::PumpUntilIdle();
  }
  // The soft key "New" opens a new account.
  StandIn::created.clear();
  pt::PressSoftKey(0);
  EXPECT_EQ(std::vector<ViewId>{14}, StandIn::created);
}

TEST(AccountsSummary, ReportsFollowTheLastReportTypeAndSecurityNeedsAPassword) {
  KVViewTestHost host;
  host.StandInFor({6, 9, 10});
  host.Start();
  // With type 1 stored, the reports command must open view 10; with the untouched settings of the
  // previous test it opens 6.
  CKVModel::GetInstance().GetSettings()->SetLastReportType(1);
  host.Command(kHomeReportsCommand);
  EXPECT_EQ(std::vector<ViewId>{10}, StandIn::created);
  PostMessageW(CKVMainController::GetInstance().GetWindow(), WM_APP_BACK, 0, 0);
  pt::PumpUntilIdle();

  StandIn::created.clear();
  // The answer is scripted before the command because a message box is modal: the command does not
  // return until the box is closed.
  pt::ScriptModalAnswer(IDOK);
  host.Command(kHomeSecurityOptionsCommand);
  EXPECT_TRUE(StandIn::created.empty());
  pt::ScriptModalAnswer(IDOK);
  host.TapButton(5);  // Lock now without a password
  auto records = pt::ModalRecords();
  // One box comes from the security command and one from the lock button; the records are not
  // cleared in between.
  ASSERT_EQ(2u, records.size());
  for (const auto& record : records) {
    EXPECT_EQ(u"You need to set password first.", record.text);
    EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), record.icon);
  }
  EXPECT_EQ(kAccountsSummaryView, host.CurrentView());
}

TEST(AccountsSummary, ComingBackRestoresRowWidthsBalanceKindAndFocus) {
  KVViewTestHost host;
  host.StandInFor({6});
  host.Start();
  CAccountsSummaryView* view = host.View<CAccountsSummaryView>();
  ASSERT_NE(nullptr, view);
  // A row chosen with the keys, the cleared total chosen in the combo.
  host.Key(VK_DOWN);
  // Two steps down from the initially selected row 0. The selection is also written to the account
  // list as the current index, which outlives the view.
  host.Key(VK_DOWN);
  EXPECT_EQ(2, view->GetSelectedRow());
  EXPECT_EQ(2, CKVModel::GetInstance().GetAccountList()->GetCurrentAccountIndex());
  KVViewTestHost::Choose(view->GetCombo(), 1);
  EXPECT_EQ(CAccountsSummaryView::kClearedBalance, view->GetBalanceKind());
  SendMessageW(view->GetList(), LVM_SETCOLUMNWIDTH, 0, 77);
  // A first start puts the focus on the list, so leaving with it on the combo shows that the focus
  // is really restored.
  SetFocus(view->GetCombo());
  host.Command(kHomeReportsCommand);
  ASSERT_EQ(nullptr, host.View<CAccountsSummaryView>());
  PostMessageW(CKVMainController::GetInstance().GetWindow(), WM_APP_BACK, 0, 0);
  pt::PumpUntilIdle();
  // The earlier pointer refers to the deleted view and must not be used any more.
  view = host.View<CAccountsSummaryView>();
  ASSERT_NE(nullptr, view);
  EXPECT_EQ(2, view->GetSelectedRow());
  // Starting at -1 searches from the first item, so this gives the first row that the control
  // itself marks as selected.
  EXPECT_EQ(2, SendMessageW(view->GetList(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  // The narrowed name column is kept as the preference, the amounts and
  // the names given what they need (the names whole, the list filled).
  const KVReportList* list = KVReportList::Of(view->GetList());
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(77, list->PreferredWidths()[0]);
  EXPECT_LE(list->FittedColumns()[0].Widest(), list->ColumnWidth(0));
  EXPECT_LE(list->FittedColumns()[1].Widest(), list->ColumnWidth(1));
  EXPECT_EQ(list->AvailableWidth(), list->ColumnWidth(0) + list->ColumnWidth(1));
  EXPECT_EQ(CAccountsSummaryView::kClearedBalance, view->GetBalanceKind());
  EXPECT_EQ(1, SendMessageW(view->GetCombo(), CB_GETCURSEL, 0, 0));
  EXPECT_EQ(view->GetCombo(), GetFocus());
}

TEST(AccountsSummary, FocusWalksListComboAndButtonBarWithoutWrapping) {
  KVViewTestHost host;
  host.Start();
  CAccountsSummaryView* view = host.View<CAccountsSummaryView>();
  ASSERT_NE(nullptr, view);
  ASSERT_EQ(view->GetList(), GetFocus());
  for (int i = 0; i < 4; ++i) host.Key(VK_DOWN);  // to the last row
  EXPECT_EQ(4, view->GetSelectedRow());
  EXPECT_EQ(view->GetList(), GetFocus());
  host.Key(VK_DOWN);  // the key at the last row leaves the list
  EXPECT_EQ(view->GetCombo(), GetFocus());
  host.Key(VK_DOWN);  // to the button bar, which shows its first button
  EXPECT_EQ(view->GetWindow(), GetFocus());
  EXPECT_EQ(0, view->Bar().Focus());
  host.Key(VK_TAB);  // no wrap
  EXPECT_EQ(view->GetWindow(), GetFocus());
  // More presses than there are buttons: the focus must stop at the last one and not return to the
  // first.
  for (int i = 0; i < 9; ++i) host.Key(VK_RIGHT);
  EXPECT_EQ(kHomeButtonCount - 1, view->Bar().Focus());
  host.Key(VK_UP);
  EXPECT_EQ(view->GetCombo(), GetFocus());
  host.Key(VK_TAB);
  host.Key(VK_TAB);
  host.Key(VK_TAB);  // Tab backwards with Shift only: forward stops at the bar
  EXPECT_EQ(view->GetWindow(), GetFocus());
}

TEST(AccountsSummary, ColumnClicksSortTheRowsAndReverseEachTime) {
  KVViewTestHost host;
  host.LoadDataOnly();
  // One negative and one positive amount among zeros fix both ends of the sorted list: -5.00 and
  // 9.00. The three zero rows between them may come in any order.
  CKVModel::GetInstance().GetAccountList()->GetAccount(4)->SetCurrentBalance(-500);  // Visa
  CKVModel::GetInstance().GetAccountList()->GetAccount(0)->SetCurrentBalance(900);   // Amex
  host.ShowHome();
  CAccountsSummaryView* view = host.View<CAccountsSummaryView>();
  ASSERT_NE(nullptr, view);
  // A stylus tap on the column's heading.
  auto click = [&](int column) {
    // The heading window gives the left edge in screen coordinates; adding the widths of the
    // columns before the wanted one and half of its own gives the tap point. For column 1 that is
    // the left edge plus the width of column 0 plus half the width of column 1.
    RECT heading{};
    GetWindowRect(reinterpret_cast<HWND>(SendMessageW(view->GetList(), LVM_GETHEADER, 0, 0)), &heading);
    int left = heading.left;
    for (int i = 0; i < column; ++i) left += static_cast<int>(SendMessageW(view->GetList(), LVM_GETCOLUMNWIDTH, i, 0));
    const int width = static_cast<int>(SendMessageW(view->GetList(), LVM_GETCOLUMNWIDTH, column, 0));
    pt::Tap(left + width / 2, (heading.top + heading.bottom) / 2);
  };
  click(1);
  std::u16string first = view->GetRows().front().name;
  std::u16string last = view->GetRows().back().name;
  // Either direction is accepted for the first click; only the two ends are checked.
  EXPECT_TRUE((first == u"Visa" && last == u"American Express") ||
              (first == u"American Express" && last == u"Visa"));
  // The same column again must turn the order round, bringing the former last row to the front.
  click(1);
  EXPECT_EQ(last, view->GetRows().front().name);
  EXPECT_EQ(5, SendMessageW(view->GetList(), LVM_GETITEMCOUNT, 0, 0));
}

TEST(AccountsSummary, ColumnWidthsAreKeptForTheNextRun) {
  {
    KVViewTestHost host;
    host.Start();
    ASSERT_NE(nullptr, host.View<CAccountsSummaryView>());
    // These messages count as the user's resizing, so the widths become the preference that is
    // stored.
    SendMessageW(host.View<CAccountsSummaryView>()->GetList(), LVM_SETCOLUMNWIDTH, 0, 101);
    SendMessageW(host.View<CAccountsSummaryView>()->GetList(), LVM_SETCOLUMNWIDTH, 1, 55);
    CKVMainController::GetInstance().Destroy();  // deletes the view, which stores its widths
    std::int32_t widths[2] = {};
    ASSERT_TRUE(CKVModel::GetInstance().GetSettings()->GetColumnWidths(
        settings::kAccountColumnWidth, widths, 2));
    EXPECT_EQ(101, widths[0]);
    EXPECT_EQ(55, widths[1]);
    // Closing the data and creating the controller again imitates the next run inside one process.
    // Create answers 0 on success.
    CKVModel::GetInstance().CloseData();
    ASSERT_EQ(0, CKVMainController::GetInstance().Create(nullptr, 0));
    pt::PumpUntilIdle();
    ASSERT_NE(nullptr, host.View<CAccountsSummaryView>());
    // The kept widths are shares of the list: fitted to fill it.
    HWND list = host.View<CAccountsSummaryView>()->GetList();
    const int name = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
    const int amount = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0));
    RECT client{};
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, name + amount);
    // The kept widths add up to 156, which leaves part of the list free, so fitting must widen the
    // name column beyond 101 and may not take anything from the amounts.
    EXPECT_GT(name, 101);
    EXPECT_GE(amount, 55);
    // Not resized, they are kept as they were.
    CKVMainController::GetInstance().Destroy();
    // The fitted widths on the screen must not replace the stored preference, or the stored
    // numbers would change without any resizing.
    ASSERT_TRUE(CKVModel::GetInstance().GetSettings()->GetColumnWidths(settings::kAccountColumnWidth, widths, 2));
    EXPECT_EQ(101, widths[0]);
    EXPECT_EQ(55, widths[1]);
  }
}

TEST(AccountsSummary, ActivatingARowOpensTheRegisterOfThatAccount) {
  KVViewTestHost host;
  host.StandInFor({31});
  host.Start();
  ASSERT_NE(nullptr, host.View<CAccountsSummaryView>());
  // The fourth row tapped, then Enter.
  HWND list = host.View<CAccountsSummaryView>()->GetList();
  RECT row{};
  // LVM_GETITEMRECT reads the wanted part from left before it fills the rectangle with client
  // coordinates, which is why ClientToScreen follows.
  row.left = LVIR_BOUNDS;
  ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&row)));
  POINT point{row.left + 20, (row.top + row.bottom) / 2};
  ClientToScreen(list, &point);
  pt::Tap(point.x, point.y);
  // The tap may already open the register. Enter is sent only if it did not, so that exactly one
  // opening is recorded either way.
  if (StandIn::created.empty()) host.Key(VK_RETURN);
  EXPECT_EQ(std::vector<ViewId>{31}, StandIn::created);
  EXPECT_EQ(3, CKVModel::GetInstance().GetAccountList()->GetCurrentAccountIndex());
  EXPECT_EQ(u"Savings", CKVModel::GetInstance().GetSettings()->GetLastActiveAccount());
}

TEST(AccountsSummary, TheInputPanelLengthensTheListAndHidesTheButtonBar) {
  KVViewTestHost host;
  host.Start();
  ASSERT_NE(nullptr, host.View<CAccountsSummaryView>());
  HWND list = host.View<CAccountsSummaryView>()->GetList();
  auto listHeight = [&] {
    RECT box = ScreenRectOf(list);
    return box.bottom - box.top;
  };
  auto clientHeight = [&] {
    RECT client{};
    GetClientRect(host.Window(), &client);
    return client.bottom;
  };
  // At 96 DPI: client height - 30 - 25 - 20, and 30 more while the panel is up.
  EXPECT_EQ(clientHeight() - 75, listHeight());
  SIPINFO sip{};
  // The size field identifies the structure to the call and must be set before it.
  sip.cbSize = sizeof sip;
  sip.fdwFlags = SIPF_ON;
  ASSERT_TRUE(SHSipInfo(SPI_SETSIPINFO, 0, &sip, 0));
  // The view lays itself out again while the messages are handled, so the height is read only
  // after the pump.
  pt::PumpUntilIdle();
  EXPECT_EQ(clientHeight() - 45, listHeight());
  // No bar while the panel is up: taps at the bottom press nothing.
  host.StandInFor({13});
  // View 13 is what button 0 opens when the bar is shown, so a tap that still reached the bar
  // would leave its id here.
  StandIn::created.clear();
  host.TapButton(0);
  EXPECT_TRUE(StandIn::created.empty());
  CKVUIHelper::HideInputPanel();
  pt::PumpUntilIdle();
  // Hiding the panel takes back the 30 pixels, which shows that the layout follows the panel in
  // both directions.
  EXPECT_EQ(clientHeight() - 75, listHeight());
  host.KeepPictureOnFailure("home_input_panel");
}

}  // namespace
