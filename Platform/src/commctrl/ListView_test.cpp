/*
 * Drives a report-style list view the way an application and its user would, with window messages,
 * taps, drags and keys on a headless display, and checks its answers, notifications and geometry.
 * The base fixture builds a two-column list in a host window that records what the list reports; a
 * test usually clears that record, acts, then compares the whole sequence. A derived fixture also
 * records the measure and draw requests of owner-drawn lists. Sizes are worked out from the
 * columns of 120 and 80 pixels, so changing those widths changes many expected numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commctrl/CommctrlTestHost.h"
#include "platform/headless_driver.h"
#include "platform/kernel.h"

using platform::commctrl::test::Notice;
using platform::commctrl::test::TapAt;
using platform::commctrl::test::TestHost;
namespace driver = platform::headless;

namespace {

// Serves both as the new state and as the mask, so a call using it twice sets the two bits
// together.
constexpr UINT kSelFocus = LVIS_SELECTED | LVIS_FOCUSED;

// The fields after the code are row, sub-item, new state, old state, changed mask and the point. A
// state change has no point, so x and y are expected to be 0.
Notice Changed(int item, UINT newState, UINT oldState) {
  return Notice{LVN_ITEMCHANGED, item, 0, newState, oldState, LVIF_STATE, 0, 0};
}
Notice Plain(UINT code, int item, int subItem = 0) { return Notice{code, item, subItem, 0, 0, 0, 0, 0}; }

class ListViewTest : public ::testing::Test {
 protected:
  // Expects to be called once per test, before anything that uses the list. The id 2 is what
  // measure requests later report as CtlID, and the two columns make rows 200 pixels wide inside a
  // list 240 wide.
  HWND makeList(DWORD style, DWORD exStyle = LVS_EX_FULLROWSELECT, RECT r = {0, 20, 240, 220}) {
    list = host.createChild(WC_LISTVIEWW, WS_BORDER | WS_VSCROLL | LVS_REPORT | style, r, 2);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, exStyle);
    addColumn(0, u"Name", 120);
    addColumn(1, u"Amount", 80, LVCFMT_RIGHT);
    return list;
  }
  void addColumn(int at, LPCWSTR text, int width, int format = LVCFMT_LEFT) {
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    c.fmt = format;
    c.cx = width;
    c.pszText = const_cast<LPWSTR>(text);
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&c));
  }
  // Answers the index the row really got, which differs from the one asked for when that lies past
  // the end.
  LRESULT insert(int at, const std::u16string& text) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = at;
    item.pszText = const_cast<LPWSTR>(text.c_str());
    return SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  // Row 7 reads "Row 7" and "17", row 25 reads "Row 5" and "15". The last digit repeats every ten
  // rows, so texts do not identify a row in longer lists, but an amount is two characters long in
  // each.
  void fill(int rows) {
    for (int i = 0; i < rows; ++i) {
      insert(i, u"Row " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
      std::u16string amount = u"1" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
      LVITEMW sub{};
      sub.iSubItem = 1;
      sub.pszText = const_cast<LPWSTR>(amount.c_str());
      // The row travels in wParam and the column in the structure, unlike an insertion, which
      // reads the row from the structure.
      SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&sub));
    }
  }
  // Only bits in the mask change, so state 0 with mask LVIS_FOCUSED takes the focus away and
  // leaves the selection. Row -1 addresses all rows at once.
  LRESULT setState(int item, UINT state, UINT mask) {
    LVITEMW s{};
    s.state = state;
    s.stateMask = mask;
    return SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&s));
  }
  // The limit counts the terminator and must not exceed the 64 characters of the buffer. The
  // buffer starts zeroed, so an answer that writes nothing reads as an empty text.
  std::u16string text(int item, int subItem, int max = 64) {
    WCHAR buffer[64] = {};
    LVITEMW t{};
    t.iSubItem = subItem;
    t.pszText = buffer;
    t.cchTextMax = max;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&t));
    return buffer;
  }
  // The message reads the wanted part of the row from the left field and then overwrites the
  // structure with the rectangle. The result is not checked, so ask only for rows that exist.
  RECT itemRect(int item, int code = LVIR_BOUNDS) {
    RECT r{code, 0, 0, 0};
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
    return r;
  }
  // Notifications of interest: the state changes, clicks and activations.
  std::vector<Notice> taken(std::vector<UINT> ignored = {LVN_ITEMCHANGING, NM_SETFOCUS, NM_KILLFOCUS}) {
    std::vector<Notice> out;
    for (const Notice& n : host.notices)
      if (std::find(ignored.begin(), ignored.end(), n.code) == ignored.end()) out.push_back(n);
    // Emptying the record makes each call return just what happened since the one before, so a
    // test can check step after step.
    host.clear();
    return out;
  }

  // A virtual clock: two taps in a test are always close enough for a double tap.
  driver::Session session{driver::SessionOptions{"240x320@96", true, true}};
  // Declared after the session, so it is constructed once the headless display is running and
  // destroyed before that ends.
  TestHost host;
  HWND list = nullptr;
};

TEST_F(ListViewTest, MessagesAndTheirNotifications) {
  makeList(LVS_SINGLESEL | LVS_SHOWSELALWAYS);
  fill(5);
  host.clear();
  // One message with its expected result and the exact notifications it causes. The steps share
  // one list, so each starts from the state the previous ones left, and inserting or reordering a
  // step changes the numbers after it.
  struct Step {
    const char* what;
    std::function<LRESULT()> send;
    LRESULT result;
    std::vector<Notice> notices;
  };
  // The inner function copies the message and its parameters because it runs after this call has
  // returned. The list handle is read through the fixture only when the step is sent.
  auto message = [this](UINT m, WPARAM w, LPARAM l) { return [=, this] { return SendMessageW(list, m, w, l); }; };
  // Five rows plus the appended one make six. The selection ends up on row 4, and deleting row 1
  // moves it to row 3. Five rows are then left, which is why deleting all reports rows 0 to 4
  // after the one notice for the whole list.
  std::vector<Step> steps = {
      {"insert past the end appends", [this] { return insert(10, u"Last"); }, 5, {Plain(LVN_INSERTITEM, 5)}},
      {"count", message(LVM_GETITEMCOUNT, 0, 0), 6, {}},
      {"select and focus row 2", [this] { return setState(2, kSelFocus, kSelFocus); }, TRUE,
       {Changed(2, kSelFocus, 0)}},
      {"row 4 takes both from row 2", [this] { return setState(4, kSelFocus, kSelFocus); }, TRUE,
       {Changed(2, 0, kSelFocus), Changed(4, kSelFocus, 0)}},
      {"the same state again tells nothing", [this] { return setState(4, kSelFocus, kSelFocus); }, TRUE, {}},
      {"focus off row 4", [this] { return setState(4, 0, LVIS_FOCUSED); }, TRUE,
       {Changed(4, LVIS_SELECTED, kSelFocus)}},
      {"state of row 4", message(LVM_GETITEMSTATE, 4, 0xF), LVIS_SELECTED, {}},
      {"first selected", message(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 4, {}},
      {"no selected after it", message(LVM_GETNEXTITEM, 4, LVNI_SELECTED), -1, {}},
      {"no focused row", message(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), -1, {}},
      {"next row of any state", message(LVM_GETNEXTITEM, 1, LVNI_ALL), 2, {}},
      {"selected count", message(LVM_GETSELECTEDCOUNT, 0, 0), 1, {}},
      {"width of a column past the last fails", message(LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(50, 0)), FALSE, {}},
      {"and reads 0", message(LVM_GETCOLUMNWIDTH, 2, 0), 0, {}},
      {"width of column 1", message(LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(70, 0)), TRUE, {}},
      {"reads back", message(LVM_GETCOLUMNWIDTH, 1, 0), 70, {}},
      {"delete row 1", message(LVM_DELETEITEM, 1, 0), TRUE, {Plain(LVN_DELETEITEM, 1)}},
      {"the selection moved up with its row", message(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED),
       3, {}},
      {"deleting a row that is not there fails", message(LVM_DELETEITEM, 99, 0), FALSE, {}},
      {"text of a sub-item", [this] { return static_cast<LRESULT>(text(0, 1).size()); }, 2, {}},
      {"clearing every selection", [this] { return setState(-1, 0, LVIS_SELECTED); }, TRUE,
       {Changed(3, 0, LVIS_SELECTED)}},
      {"delete all", message(LVM_DELETEALLITEMS, 0, 0), TRUE,
       {Plain(LVN_DELETEALLITEMS, -1), Plain(LVN_DELETEITEM, 0), Plain(LVN_DELETEITEM, 1),
        Plain(LVN_DELETEITEM, 2), Plain(LVN_DELETEITEM, 3), Plain(LVN_DELETEITEM, 4)}},
      {"empty", message(LVM_GETITEMCOUNT, 0, 0), 0, {}},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(step.send(), step.result) << step.what;
    // An empty list of notices is a real expectation too: a query, or setting a state the row
    // already has, must stay silent.
    EXPECT_EQ(taken(), step.notices) << step.what;
  }
}

TEST_F(ListViewTest, ItemChangingRefusedKeepsTheState) {
  makeList(LVS_SINGLESEL);
  fill(3);
  // A nonzero answer to LVN_ITEMCHANGING forbids the change. The message then fails, and reading
  // the state back shows that nothing was applied.
  host.onNotify = [](NMHDR& h) -> LRESULT { return h.code == LVN_ITEMCHANGING; };
  EXPECT_FALSE(setState(1, kSelFocus, kSelFocus));
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 1, 0xF), 0);
}

TEST_F(ListViewTest, TextsAreCutToTheBuffers) {
  makeList(LVS_SINGLESEL);
  WCHAR source[8] = {u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H'};  // no terminator
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.pszText = source;
  // With no terminator in the array, this count is what ends the text at H.
  item.cchTextMax = 8;
  EXPECT_EQ(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), 0);
  EXPECT_EQ(text(0, 0), u"ABCDEFGH");
  // Room for four characters holds three and the terminator.
  EXPECT_EQ(text(0, 0, 4), u"ABC");
  // The column exists but this row was never given a text for it, so it reads as empty.
  EXPECT_EQ(text(0, 1), u"");
}

TEST_F(ListViewTest, RectanglesAndHitTests) {
  makeList(LVS_SINGLESEL);
  fill(4);
  RECT header;
  GetWindowRect(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), &header);
  // Measured instead of assumed, because the header's height is not fixed by this test. The first
  // row has to start directly below it.
  int headerHeight = header.bottom - header.top;
  RECT row0 = itemRect(0), row1 = itemRect(1);
  EXPECT_EQ(row0.top, headerHeight);
  EXPECT_EQ(row0.left, 0);
  // 120 and 80 pixels of columns end at 200, short of the list's own right edge.
  EXPECT_EQ(row0.right, 200);
  EXPECT_EQ(row1.top, row0.bottom);
  EXPECT_EQ(itemRect(1, LVIR_SELECTBOUNDS).right, 200);  // full-row selection
  // For a cell the structure carries the wanted part in left and the column in top, while the row
  // goes in wParam. Column 1 starts where the 120 pixels of column 0 end.
  RECT sub{LVIR_BOUNDS, 1, 0, 0};
  ASSERT_TRUE(SendMessageW(list, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&sub)));
  EXPECT_EQ(sub.left, 120);
  EXPECT_EQ(sub.right, 200);
  EXPECT_EQ(sub.top, row1.top);
  RECT missing{LVIR_BOUNDS, 0, 0, 0};
  EXPECT_FALSE(SendMessageW(list, LVM_GETITEMRECT, 9, reinterpret_cast<LPARAM>(&missing)));
  // x 150 lies between 120 and 200, so the point is in column 1. The message returns the row, and
  // the column comes back in the structure.
  LVHITTESTINFO hit{{150, static_cast<int>(row1.top) + 2}, 0, -1, -1};
  EXPECT_EQ(SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
  EXPECT_EQ(hit.iSubItem, 1);
  EXPECT_TRUE(hit.flags & LVHT_ONITEM);
  // Two pixels below the last of four rows is empty space, so the hit is no row and the flags hold
  // nothing but LVHT_NOWHERE.
  LVHITTESTINFO below{{10, static_cast<int>(itemRect(3).bottom) + 2}, 0, -1, -1};
  EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&below)), -1);
  EXPECT_EQ(below.flags, static_cast<UINT>(LVHT_NOWHERE));
}

TEST_F(ListViewTest, TapsSelectAskForTheGestureAndActivateOnASecondTap) {
  makeList(LVS_SINGLESEL);
  fill(5);
  host.clear();
  RECT r1 = itemRect(1), r3 = itemRect(3);
  TapAt(list, 10, r1.top + 2);
  POINT p1{10, r1.top + 2};
  // The order matters: the row is selected first, then the parent is asked about the gesture, and
  // only then is the click reported. The click already carries the new state of the row.
  EXPECT_EQ(taken(), (std::vector<Notice>{Changed(1, kSelFocus, 0),
                                          Notice{NM_RECOGNIZEGESTURE, 1, -1, 0, 0, 0, p1.x, p1.y},
                                          Notice{NM_CLICK, 1, 0, kSelFocus, 0, 0, p1.x, p1.y}}));
  TapAt(list, 10, r3.top + 2);
  std::vector<Notice> second = taken();
  // Row 1 losing its state and row 3 gaining it, followed by two more for the tap itself. The
  // assertion also keeps the indexing below within the vector.
  ASSERT_EQ(second.size(), 4u);
  EXPECT_EQ(second[0], Changed(1, 0, kSelFocus));
  EXPECT_EQ(second[1], Changed(3, kSelFocus, 0));
  TapAt(list, 10, r3.top + 2);
  // The row is already selected, so there is no state change. The second tap on it turns the click
  // into a double click, and the activation follows that.
  EXPECT_EQ(host.codes({LVN_ITEMCHANGING}), (std::vector<UINT>{NM_RECOGNIZEGESTURE, NM_DBLCLK, LVN_ITEMACTIVATE}));
  host.clear();
  // A parent that takes the gesture over ends the tap there.
  host.onNotify = [](NMHDR& h) -> LRESULT { return h.code == NM_RECOGNIZEGESTURE; };
  TapAt(list, 10, r1.top + 2);
  // State changes are filtered out, so this shows that neither a click nor an activation follows
  // once the parent has answered nonzero.
  EXPECT_EQ(host.codes({LVN_ITEMCHANGING, LVN_ITEMCHANGED}), (std::vector<UINT>{NM_RECOGNIZEGESTURE}));
}

TEST_F(ListViewTest, DraggingARowBeginsADragOnce) {
  makeList(LVS_SINGLESEL);
  fill(5);
  RECT r1 = itemRect(1);
  POINT from = platform::commctrl::test::OnScreen(list, POINT{10, r1.top + 2});
  host.clear();
  // The pen moves 40 pixels sideways in several steps, staying on the same row, so the count below
  // shows that further moves do not begin the drag again.
  driver::Drag(from.x, from.y, from.x + 40, from.y, 4);
  std::vector<UINT> codes = host.codes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), LVN_BEGINDRAG), 1);
}

TEST_F(ListViewTest, KeysMoveTheSelectionAndEnterActivates) {
  makeList(LVS_SINGLESEL);
  fill(30);
  SetFocus(list);
  driver::PumpUntilIdle();
  int perPage = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
  ASSERT_GT(perPage, 3);
  // Asks for the first focused row searching from before row 0, which gives -1 when no row has the
  // focus.
  auto focused = [this] { return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED)); };
  struct KeyCase {
    UINT key;
    int focused;
  };
  // With no focus yet, the first Down lands on row 0, and Up there stays. A page moves by one row
  // less than fits: with 10 per page, row 0 goes to 9 and then to 18. The second page needs 2 *
  // perPage - 2 to be at most 29, so the list must not show more than 15 rows at once.
  std::vector<KeyCase> keys = {{VK_DOWN, 0},          {VK_DOWN, 1},  {VK_UP, 0},           {VK_UP, 0},
                               {VK_NEXT, perPage - 1}, {VK_NEXT, 2 * perPage - 2},
                               {VK_END, 29},          {VK_DOWN, 29}, {VK_HOME, 0}};
  for (const KeyCase& k : keys) {
    host.clear();
    driver::PressKey(k.key);
    EXPECT_EQ(focused(), k.focused) << "key " << k.key;
    // A key that moves nothing, like Up on row 0, must still be reported. The assertion also
    // guards the calls to front below.
    ASSERT_FALSE(host.notices.empty());
    EXPECT_EQ(host.notices.front().code, LVN_KEYDOWN);
    // For LVN_KEYDOWN the record's item field holds the key code, not a row.
    EXPECT_EQ(host.notices.front().item, static_cast<int>(k.key));
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
  }
  driver::PressKey(VK_END);
  // The last row sits at the bottom of the page: with 10 per page the top row is 20.
  EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 30 - perPage);
  host.clear();
  driver::PressKey(VK_RETURN);
  // This list replaces the default one, so a stray state or focus notice would be kept here and
  // fail the size check.
  std::vector<Notice> activation = taken({LVN_KEYDOWN, NM_RETURN});
  ASSERT_EQ(activation.size(), 1u);
  EXPECT_EQ(activation[0].code, LVN_ITEMACTIVATE);
  EXPECT_EQ(activation[0].item, 29);
  EXPECT_EQ(SendMessageW(list, WM_GETDLGCODE, 0, 0) & 0x0001, 0x0001);
}

TEST_F(ListViewTest, TapsOnTheScrollBarScrollTheRows) {
  makeList(LVS_SINGLESEL);
  fill(30);
  RECT r;
  GetWindowRect(list, &r);
  // Window coordinates on the screen are used because the bar lies outside the client area. One
  // tap on an arrow moves the rows by one.
  driver::Tap(r.right - 4, r.bottom - 4);  // the arrow at the bottom of the bar
  EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 1);
  driver::Tap(r.right - 4, r.top + 4);
  EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 0);
}

TEST_F(ListViewTest, HeaderDividerDragAndColumnClick) {
  makeList(LVS_SINGLESEL);
  fill(2);
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  RECT h;
  GetClientRect(header, &h);
  // x 120 is the right edge of column 0, where its divider is grabbed. The point is translated
  // because the driver works in screen coordinates.
  POINT divider = platform::commctrl::test::OnScreen(header, POINT{120, h.bottom / 2});
  host.clear();
  driver::Drag(divider.x, divider.y, divider.x + 30, divider.y, 3);
  // The drag of 30 pixels goes to column 0 alone, 120 to 150. Column 1 keeps its 80 and is pushed
  // along, so the rows now end at 230.
  EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 150);
  EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 80);
  // How many tracking and changing notices arrive depends on the steps of the drag, so they are
  // left out and only the start and end are compared.
  std::vector<UINT> codes = host.codes({HDN_TRACKW, HDN_ITEMCHANGINGW, HDN_ITEMCHANGEDW});
  EXPECT_EQ(codes, (std::vector<UINT>{HDN_BEGINTRACKW, HDN_ENDTRACKW}));
  EXPECT_EQ(itemRect(0).right, 230);
  host.clear();
  // After the drag column 1 covers 150 to 230, so 190 is in its middle, well away from both
  // dividers.
  TapAt(header, 190, h.bottom / 2);
  std::vector<Notice> click = taken({HDN_ITEMCLICKW});
  ASSERT_EQ(click.size(), 1u);
  EXPECT_EQ(click[0].code, LVN_COLUMNCLICK);
  // A heading belongs to no row, so the item is -1 and the column is in the sub-item.
  EXPECT_EQ(click[0].item, -1);
  EXPECT_EQ(click[0].subItem, 1);
}

TEST_F(ListViewTest, NoSortHeaderSendsNoColumnClick) {
  makeList(LVS_SINGLESEL | LVS_NOSORTHEADER);
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  host.clear();
  // The middle of the 120 pixel column, far from its divider, so the silence is due to the style
  // and not to a missed heading.
  TapAt(header, 60, 3);
  EXPECT_TRUE(host.codes().empty());
}

TEST_F(ListViewTest, ColumnsOfTextAndOfImages) {
  makeList(LVS_SINGLESEL);
  // Room for two images, as the new column refers to index 1.
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR4 | ILC_MASK, 2, 0);
  SendMessageW(list, LVM_SETIMAGELIST, LVSIL_HEADER, reinterpret_cast<LPARAM>(images));
  LVCOLUMNW icon{};
  icon.mask = LVCF_FMT | LVCF_WIDTH | LVCF_IMAGE;
  icon.fmt = LVCFMT_IMAGE;
  icon.cx = 18;
  icon.iImage = 1;
  // Inserted in front, so "Name" becomes column 1 and "Amount" column 2.
  EXPECT_EQ(SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&icon)), 0);
  WCHAR heading[16] = {};
  LVCOLUMNW read{};
  read.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_IMAGE;
  read.pszText = heading;
  read.cchTextMax = 16;
  // The same structure and buffer serve the later reads. An image column has to write an empty
  // text, and the next read has to replace it.
  ASSERT_TRUE(SendMessageW(list, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&read)));
  EXPECT_EQ(read.cx, 18);
  EXPECT_EQ(read.iImage, 1);
  EXPECT_TRUE(read.fmt & LVCFMT_IMAGE);
  EXPECT_EQ(std::u16string(heading), u"");
  ASSERT_TRUE(SendMessageW(list, LVM_GETCOLUMNW, 2, reinterpret_cast<LPARAM>(&read)));
  EXPECT_EQ(std::u16string(heading), u"Amount");
  // The justification is masked out because the format can hold other bits beside it.
  EXPECT_EQ(read.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_RIGHT);
  // Three columns are numbered 0 to 2, so 3 is the first that does not exist.
  EXPECT_FALSE(SendMessageW(list, LVM_GETCOLUMNW, 3, reinterpret_cast<LPARAM>(&read)));
  // The list leaves the header's image list to its owner.
  DestroyWindow(list);
  // Destroying succeeds only if the handle is still valid after the list is gone.
  EXPECT_TRUE(ImageList_Destroy(images));
}

// Without a font of its own the list draws in the control font, as a label
// does, and answers it, so texts are measured in the font they are drawn in.
TEST_F(ListViewTest, AnswersTheFontItDrawsWith) {
  makeList(LVS_SINGLESEL);
  HWND label = host.createChild(u"STATIC", WS_CHILD | WS_VISIBLE, {0, 0, 100, 18}, 3, u"Name");
  const auto fontOf = [](HWND window) { return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)); };
  // Read before any font is set, and compared with a label that was not given one either.
  HFONT controlFont = fontOf(list);
  ASSERT_NE(nullptr, controlFont);
  EXPECT_EQ(fontOf(label), controlFont);
  LOGFONTW f{};
  f.lfHeight = -20;
  HFONT font = CreateFontIndirectW(&f);
  SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  EXPECT_EQ(fontOf(list), font);
  // A null font returns the list to the shared default instead of leaving it without one.
  SendMessageW(list, WM_SETFONT, 0, FALSE);
  EXPECT_EQ(fontOf(list), controlFont);
  // The window goes before the font, so the font is not deleted while a control may still use it.
  DestroyWindow(list);
  DeleteObject(font);
}

// ------------------------------------------------------------ owner draw
class OwnerListTest : public ListViewTest {
 protected:
  // Runs before the test body, so the callbacks are in place when makeList creates the control.
  // That matters because the list asks for its row height during creation.
  void SetUp() override {
    host.onMeasure = [this](MEASUREITEMSTRUCT& m) {
      // Stored before the height is replaced, so the record holds the height the list proposed. A
      // rowHeight of 0 accepts that proposal.
      measured.push_back(m);
      if (rowHeight) m.itemHeight = static_cast<UINT>(rowHeight);
    };
    host.onDraw = [this](const DRAWITEMSTRUCT& d) { drawn.push_back(d); };
  }
  // Invalidates the whole list and forces the paint at once, so afterwards the record holds the
  // rows of this paint and nothing from earlier ones.
  void paint() {
    drawn.clear();
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
  }
  std::vector<MEASUREITEMSTRUCT> measured;
  std::vector<DRAWITEMSTRUCT> drawn;
  int rowHeight = 0;
};

TEST_F(OwnerListTest, MillionOwnerDataRowsDrawOnlyWhatShows) {
  rowHeight = 20;
  makeList(LVS_SINGLESEL | LVS_OWNERDRAWFIXED | LVS_OWNERDATA);
  // Rows have one fixed height, so a single request covers them all, and it comes before there are
  // any rows.
  ASSERT_EQ(measured.size(), 1u);
  EXPECT_EQ(measured[0].CtlType, static_cast<UINT>(ODT_LISTVIEW));
  EXPECT_EQ(measured[0].CtlID, 2u);
  SendMessageW(list, LVM_SETITEMCOUNT, 1000000, 0);
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 1000000);
  paint();
  int perPage = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
  ASSERT_GT(perPage, 0);
  // One more than the full rows allows for a row partly visible at the bottom edge.
  EXPECT_LE(drawn.size(), static_cast<size_t>(perPage + 1));
  EXPECT_EQ(drawn.front().itemID, 0u);
  EXPECT_EQ(drawn.front().rcItem.bottom - drawn.front().rcItem.top, 20);
  EXPECT_TRUE(SendMessageW(list, LVM_ENSUREVISIBLE, 999999, FALSE));
  // With 10 rows per page the top would be 999990, leaving 999999 as the last full row.
  EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 1000000 - perPage);
  paint();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.front().itemID, static_cast<UINT>(1000000 - perPage));
  EXPECT_EQ(drawn.back().itemID, 999999u);
  EXPECT_TRUE(setState(999999, kSelFocus, kSelFocus));
  EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 999999);
  // The search starts after the given row, so it finds the same row from the middle as from the
  // start.
  EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, 500000, LVNI_FOCUSED), 999999);
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 999999, LVIS_SELECTED), LVIS_SELECTED);
  // Deleting a row moves the rows after it up, selection included.
  EXPECT_TRUE(SendMessageW(list, LVM_DELETEITEM, 10, 0));
  // The deleted row 10 lies before the selected one, so both the count and the selected index drop
  // by one, to 999999 and 999998.
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 999999);
  EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 999998);
  // Shrinking to five rows leaves the scroll position and the selection beyond the end, so the
  // list must return to the top and drop the selection.
  SendMessageW(list, LVM_SETITEMCOUNT, 5, 0);
  EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 0);
  EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 0);
}

TEST_F(OwnerListTest, ScrollMessagesMoveTheRowsAndTheBar) {
  makeList(LVS_SINGLESEL | LVS_OWNERDRAWFIXED | LVS_OWNERDATA);
  SendMessageW(list, LVM_SETITEMCOUNT, 1000000, 0);
  int perPage = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
  auto top = [this] { return static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0)); };
  // A page here is the full number of visible rows, one more than the Page Down key moves the
  // focus. With 10 per page the top goes to 10, then 9, then 999990.
  SendMessageW(list, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(top(), perPage);
  SendMessageW(list, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(top(), perPage - 1);
  SendMessageW(list, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(top(), 1000000 - perPage);
  SCROLLINFO bar{sizeof bar, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &bar));
  // The range is the last row's index, not the count. The highest position is nMax - nPage + 1,
  // which gives the same top row as above.
  EXPECT_EQ(bar.nMax, 999999);
  EXPECT_EQ(bar.nPage, static_cast<UINT>(perPage));
  EXPECT_EQ(bar.nPos, 1000000 - perPage);
  SendMessageW(list, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(top(), 0);
  // Columns wider than the list scroll sideways.
  SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(300, 0));
  // The columns now take 420 pixels in a list 240 wide, so there is room to move by 30 and the
  // rows start at -30.
  EXPECT_TRUE(SendMessageW(list, LVM_SCROLL, 30, 0));
  EXPECT_EQ(itemRect(0).left, -30);
  // The vertical distance is in pixels: three row heights move the top by three rows.
  EXPECT_TRUE(SendMessageW(list, LVM_SCROLL, 0, 3 * itemRect(0).bottom - 3 * itemRect(0).top));
  EXPECT_EQ(top(), 3);
}

TEST_F(OwnerListTest, DraggingTheThumbOfAMillionRows) {
  makeList(LVS_SINGLESEL | LVS_OWNERDRAWFIXED | LVS_OWNERDATA);
  SendMessageW(list, LVM_SETITEMCOUNT, 1000000, 0);
  int perPage = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
  RECT r;
  GetWindowRect(list, &r);
  // The width of the bar is also taken as the height of its arrow button. Two pixels further down
  // the pen is on the thumb, which starts at the top.
  int x = r.right - 4, arrow = GetSystemMetrics(SM_CXVSCROLL);
  // The pen ends far below where the thumb can go, so the position has to stop at the last page
  // and not run past it.
  driver::Drag(x, r.top + arrow + 2, x, r.bottom - 2, 4);
  EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 1000000 - perPage);
  paint();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().itemID, 999999u);
}

TEST_F(OwnerListTest, MeasuredAgainAfterAFontAndSmallHeightsKeepTheDefault) {
  rowHeight = 2;
  makeList(LVS_SINGLESEL | LVS_OWNERDRAWFIXED | LVS_OWNERDATA);
  ASSERT_EQ(measured.size(), 1u);
  // The recorded height is the list's own proposal, taken before the answer of 2 replaced it. The
  // rows must be drawn with it, as 2 is too small to be accepted.
  UINT defaultHeight = measured[0].itemHeight;
  EXPECT_GT(defaultHeight, 2u);
  SendMessageW(list, LVM_SETITEMCOUNT, 3, 0);
  paint();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(static_cast<UINT>(drawn[0].rcItem.bottom - drawn[0].rcItem.top), defaultHeight);
  rowHeight = 31;
  LOGFONTW f{};
  f.lfHeight = -20;
  HFONT font = CreateFontIndirectW(&f);
  SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // A new font changes the default height, so the list has to ask again, and this time the answer
  // of 31 is used.
  EXPECT_EQ(measured.size(), 2u);
  paint();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn[0].rcItem.bottom - drawn[0].rcItem.top, 31);
  DestroyWindow(list);
  DeleteObject(font);
}

TEST_F(OwnerListTest, DrawItemCarriesTheRowItsStateAndRectangle) {
  makeList(LVS_SINGLESEL | LVS_OWNERDRAWFIXED | LVS_OWNERDATA);
  SendMessageW(list, LVM_SETITEMCOUNT, 4, 0);
  // Set while the focus may still be elsewhere. The focus follows and the queue is emptied before
  // painting, so the paint sees both.
  setState(1, kSelFocus, kSelFocus);
  SetFocus(list);
  driver::PumpUntilIdle();
  paint();
  ASSERT_EQ(drawn.size(), 4u);
  for (UINT i = 0; i < 4; ++i) {
    EXPECT_EQ(drawn[i].itemID, i);
    EXPECT_EQ(drawn[i].CtlType, static_cast<UINT>(ODT_LISTVIEW));
    EXPECT_EQ(drawn[i].itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
    EXPECT_EQ(drawn[i].hwndItem, list);
    // The rectangle ends with the columns, 120 + 80, and does not stretch to the list's width.
    EXPECT_EQ(drawn[i].rcItem.right - drawn[i].rcItem.left, 200);
  }
  // Both bits appear only on row 1, and comparing the whole value rules out additional ones.
  EXPECT_EQ(drawn[1].itemState, static_cast<UINT>(ODS_SELECTED | ODS_FOCUS));
  EXPECT_EQ(drawn[0].itemState, 0u);
  EXPECT_EQ(drawn[2].rcItem.top, drawn[1].rcItem.bottom);
  // Without the focus and without LVS_SHOWSELALWAYS the selection is not shown.
  SetFocus(host.window());
  driver::PumpUntilIdle();
  paint();
  ASSERT_EQ(drawn.size(), 4u);
  // Only the drawn state is empty. The row was not deselected, so painting must take the focus
  // into account.
  EXPECT_EQ(drawn[1].itemState, 0u);
}

TEST_F(OwnerListTest, DeletingRowsWhileTheyAreDrawn) {
  makeList(LVS_SINGLESEL | LVS_OWNERDRAWFIXED | LVS_OWNERDATA);
  SendMessageW(list, LVM_SETITEMCOUNT, 6, 0);
  setState(5, kSelFocus, kSelFocus);
  // Deleting row 2 or 4 changes the list in the middle of its paint, and later paints delete again
  // while a row 2 exists. It settles at two rows. Rows 0 and 1 are not touched, so the selected
  // row 5 is among those that went.
  host.onDraw = [this](const DRAWITEMSTRUCT& d) {
    drawn.push_back(d);
    if (d.itemID == 2 || d.itemID == 4) SendMessageW(list, LVM_DELETEITEM, d.itemID, 0);
  };
  paint();
  // Lets the paints caused by the deletions run before the count is read.
  driver::PumpUntilIdle();
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
  // The list itself may go while a row is drawn.
  host.onDraw = [this](const DRAWITEMSTRUCT&) { DestroyWindow(list); };
  paint();
  driver::PumpUntilIdle();
  EXPECT_FALSE(IsWindow(list));
}

// A row's parent asks for its cells while drawing it; a column changed
// during the paint moves the cells of the rows drawn after it.
TEST_F(OwnerListTest, CellsAskedWhileDrawingFollowAColumnChangedInThePaint) {
  makeList(LVS_SINGLESEL | LVS_OWNERDRAWFIXED | LVS_OWNERDATA);
  SendMessageW(list, LVM_SETITEMCOUNT, 4, 0);
  std::vector<RECT> amountCells;
  std::vector<LRESULT> nameWidths;
  // Replaces the recorder from SetUp and asks the list for the cell while it is painting. The row
  // goes in wParam, the column in the top field.
  host.onDraw = [&](const DRAWITEMSTRUCT& d) {
    RECT cell{LVIR_BOUNDS, 1, 0, 0};
    SendMessageW(list, LVM_GETSUBITEMRECT, d.itemID, reinterpret_cast<LPARAM>(&cell));
    amountCells.push_back(cell);
    nameWidths.push_back(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
    // The change comes after row 1 has read its values, so rows 0 and 1 see 120, and rows 2 and 3
    // see 150.
    if (d.itemID == 1) SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(150, 0));
  };
  paint();
  // Exactly one request per row, so the change must not restart the rows within this paint.
  ASSERT_EQ(amountCells.size(), 4u);
  const std::vector<LRESULT> widths{120, 120, 150, 150};
  EXPECT_EQ(nameWidths, widths);
  for (std::size_t row = 0; row < 4; ++row) {
    EXPECT_EQ(amountCells[row].left, row < 2 ? 120 : 150) << "row " << row;
    // Column 1 moves with its neighbour but keeps its own width.
    EXPECT_EQ(amountCells[row].right - amountCells[row].left, 80) << "row " << row;
  }
  // Between paints the header's own widths count: a divider dragged by
  // the pen moves the cells the next paint reads.
  host.onDraw = [this](const DRAWITEMSTRUCT& d) { drawn.push_back(d); };
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  RECT h;
  GetClientRect(header, &h);
  // The columns are now 150 and 80, so the right edge of column 1 is at 230. Dragging it 30 to the
  // left leaves 50.
  POINT divider = platform::commctrl::test::OnScreen(header, POINT{230, h.bottom / 2});
  driver::Drag(divider.x, divider.y, divider.x - 30, divider.y, 3);
  RECT cell{LVIR_BOUNDS, 1, 0, 0};
  SendMessageW(list, LVM_GETSUBITEMRECT, 2, reinterpret_cast<LPARAM>(&cell));
  EXPECT_EQ(cell.right - cell.left, 50);
}

TEST_F(OwnerListTest, PlainListAsksTheParentForCallbackTexts) {
  makeList(LVS_SINGLESEL | LVS_OWNERDATA);
  SendMessageW(list, LVM_SETITEMCOUNT, 3, 0);
  std::vector<std::pair<int, int>> asked;
  // Stands in for the application that holds the texts. Other notifications get 0, the neutral
  // answer, so that none is refused.
  host.onNotify = [&asked](NMHDR& h) -> LRESULT {
    if (h.code != LVN_GETDISPINFOW) return 0;
    auto& info = reinterpret_cast<NMLVDISPINFOW&>(h);
    asked.emplace_back(info.item.iItem, info.item.iSubItem);
    // lstrcpynW cuts the text to the list's buffer and terminates it, so the parent cannot write
    // past the end.
    if (info.item.mask & LVIF_TEXT) lstrcpynW(info.item.pszText, u"Cell", info.item.cchTextMax);
    return 0;
  };
  EXPECT_EQ(text(2, 1), u"Cell");
  ASSERT_FALSE(asked.empty());
  // Only the last request is compared, because other cells may have been asked for before the text
  // was read.
  EXPECT_EQ(asked.back(), std::make_pair(2, 1));
}

}  // namespace
