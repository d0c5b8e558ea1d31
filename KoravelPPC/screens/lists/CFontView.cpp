/*
 * Lets the user choose a face, a size and styles for one of four stored fonts, with the view id
 * deciding which. Create loads the record, builds and fills the controls and then applies the
 * loaded font to them. Done reads the controls back into a font and writes it to the same record.
 * The report and budget fonts are part of larger records, which are held from Load to Save so that
 * their other fields are written back as they were read.
 */
#include "screens/lists/CFontView.h"

#include <string>

#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "screens/KVComboBox.h"
#include "screens/KVFormBuilder.h"
#include "screens/KVRegisterView.h"
#include "screens/KVSettingsRecords.h"
#include "screens/KVText.h"
#include "screens/KVViewCommands.h"

namespace {

// The first two labels stand above the face and size lists and the third above the style boxes;
// Place relies on this order.
constexpr UINT kLabelIds[] = {kFontFaceLabelId, kFontSizeLabelId, kFontStyleLabelId};
// Runs parallel to kStyleBits: the box with text i sets bit i, so both tables have to be changed
// together.
constexpr UINT kStyleTextIds[] = {kFontBoldTextId, kFontItalicTextId, kFontStrikethroughTextId, kFontUnderlinedTextId};
// Bold, italic, strikethrough, underlined; highlight has no box.
constexpr std::uint32_t kStyleBits[] = {FontSetting::kBold, FontSetting::kItalic, FontSetting::kStrikeOut,
                                        FontSetting::kUnderline};
// A LOGFONT face name has room for 32 characters including the terminator.
constexpr int kFaceChars = 31;

const KVRegisterView<CFontView> kDefaultRegistration(kDefaultFontView);
const KVRegisterView<CFontView> kAccountRegistration(kAccountFontView);
const KVRegisterView<CFontView> kReportRegistration(kReportFontView);
const KVRegisterView<CFontView> kBudgetRegistration(kBudgetFontView);

// Called once per font found, with the face list passed through as the last argument. A family can
// be reported once for each character set, hence the search before adding. Inserting at -1 appends
// without sorting.
int CALLBACK AddFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM combo) {
  auto list = reinterpret_cast<HWND>(combo);
  const LPARAM face = reinterpret_cast<LPARAM>(font->lfFaceName);
  // Each face once, in the order the families come.
  if (SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), face) == CB_ERR)
    SendMessageW(list, CB_INSERTSTRING, static_cast<WPARAM>(-1), face);
  // Any nonzero value continues the enumeration; 0 would end it after the first face.
  return 1;
}

bool IsChecked(HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

}  // namespace

CFontView::Mode CFontView::ModeOf(ViewId id) {
  switch (id) {
    case kAccountFontView: return kAccountFont;
    case kReportFontView: return kReportFont;
    case kBudgetFontView: return kBudgetFont;
    default: return kDefaultFont;
  }
}

// Load runs before the controls are made because Apply needs the loaded font. Apply in turn needs
// filled lists, so it follows CreateControls and is skipped when that fails.
HWND CFontView::Create(HINSTANCE instance, ViewId id, LPARAM) {
  mode_ = ModeOf(id);
  if (!OpenWindow(instance)) return nullptr;
  Load();
  if (AddMenuBar() && CreateControls()) {
    Apply();
    SetFocus(controls_[kFace]);
    // OnKey asks the form which control has the focus, so the first one is recorded here as well.
    form_.Focus().Remember(kFace);
  }
  return ShowView();
}

// A record that cannot be read leaves no face, no size and no style; the
// other fields of "Report Data" and "Budget Setting" keep what a new
// profile holds.
void CFontView::Load() {
  const CKVPreferences* settings = KVSettingsRecords::Current();
  switch (mode_) {
    case kDefaultFont:
      loaded_ = KVSettingsRecords::DefaultFont(settings);
      break;
    case kAccountFont:
      loaded_ = KVSettingsRecords::AccountFont(settings);
      break;
    case kReportFont:
      // The whole record is kept, not just its font, because Save writes the whole record back.
      reportData_ = KVSettingsRecords::ReportData(settings);
      loaded_ = reportData_.font;
      break;
    default:
      budgetSetting_ = KVSettingsRecords::BudgetSetting(settings);
      loaded_ = budgetSetting_.font;
      break;
  }
}

// Places the controls once they all exist and then fills the lists. The face comes first in the
// control array, then the size, then the four style boxes, an order Place, Apply and Chosen count
// on.
bool CFontView::CreateControls() {
  UseForm(form_);
  KVFormBuilder form(Window(), Instance(), Layout(), form_, Owned());
  for (int i = 0; i < 3; ++i)
    if ((labels_[i] = form.BoldLabel(kLabelIds[i])) == nullptr) return false;
  controls_[kFace] = form.Combo(kFirstControlId, CBS_DROPDOWNLIST | WS_VSCROLL);
  controls_[kSize] = form.Combo(kFirstControlId + 1, CBS_DROPDOWNLIST | WS_VSCROLL);
  // Ids 102 and 104-106; 103 would be the highlight box.
  for (int box = 0; box < 4; ++box)
    controls_[kBold + box] = form.Check(kFirstControlId + 2 + (box == 0 ? 0 : box + 1), kStyleTextIds[box]);
  for (HWND control : controls_)
    if (control == nullptr) return false;
  Place(ClientRect());
  FillFaces();
  // Sizes are added without gaps, so entry 0 is kSmallestSize and entry n is n points more; Apply
  // and Chosen convert with that rule.
  for (int size = 0; size < kSizeCount; ++size)
    KVComboBox::AddText(controls_[kSize], kv::Wide(std::to_string(kSmallestSize + size).c_str()));
  return true;
}

// Puts the two lists below each other and the boxes in two columns. For a width of 240 the margin
// is 7 and the fields are 225 wide; the left boxes are 132 wide and end at 139, before the right
// column starts at 144.
void CFontView::Place(const RECT& client) {
  const KVLayout& layout = Layout();
  const int width = client.right - client.left;
  const int x = static_cast<int>(width * 0.03);
  const int fieldWidth = static_cast<int>(width * 0.94);
  const int labelHeight = layout.S(15);
  const int fieldHeight = layout.S(20);
  // A drop-down list opens as tall as its control.
  const int listHeight = fieldHeight + layout.S(80);
  int y = client.top + layout.S(5) + 25;
  for (int row = 0; row < 2; ++row) {
    MoveWindow(labels_[row], x, y, fieldWidth, labelHeight, TRUE);
    y += labelHeight + layout.S(5);
    MoveWindow(controls_[kFace + row], x, y, fieldWidth, listHeight, TRUE);
    // Steps on by the closed height of the list, not by listHeight, which includes the opened
    // part.
    y += fieldHeight + layout.S(10);
  }
  MoveWindow(labels_[2], x, y, fieldWidth, labelHeight, TRUE);
  y += labelHeight + layout.S(5);
  const int rightX = static_cast<int>(width * 0.6);
  const int boxWidth = static_cast<int>(width * 0.55);
  for (int box = 0; box < 4; ++box) {
    // Boxes 0 and 1 share the first row, 2 and 3 the second: bold beside italic, strikethrough
    // beside underlined.
    const int top = y + (box / 2) * (fieldHeight + layout.S(5));
    // The right column's boxes end at the client's edge.
    const int left = box % 2 == 0 ? x : rightX;
    MoveWindow(controls_[kBold + box], left, top, box % 2 == 0 ? boxWidth : client.right - rightX, fieldHeight, TRUE);
  }
  // The form takes a height, so the client's top is subtracted from the bottom position.
  form_.OnLayout(y + fieldHeight + layout.S(5) + layout.S(45) - client.top);
}

void CFontView::FillFaces() {
  HDC dc = GetDC(Window());
  LOGFONTW any{};
  // With this character set and an empty face name the enumeration covers the families of all
  // character sets.
  any.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(dc, &any, &AddFace, reinterpret_cast<LPARAM>(controls_[kFace]), 0);
  ReleaseDC(Window(), dc);
}

// A face that is not listed shows the first one; without a size the
// screen font's height is proposed.
void CFontView::Apply() {
  const std::u16string face = loaded_.FaceName();
  LRESULT faceIndex = face.empty() ? CB_ERR
                                   : SendMessageW(controls_[kFace], CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                  reinterpret_cast<LPARAM>(face.c_str()));
  SendMessageW(controls_[kFace], CB_SETCURSEL, faceIndex == CB_ERR ? 0 : static_cast<WPARAM>(faceIndex), 0);
  int sizeIndex = loaded_.pointSize - kSmallestSize;
  // Also catches the size 7 that stands for none, since it lies one below the smallest entry.
  if (sizeIndex < 0 || sizeIndex >= kSizeCount) {
    HDC dc = GetDC(Window());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    ReleaseDC(Window(), dc);
    // Converts pixels to units of 1/96 inch: a text height of 32 at 192 dpi gives 16, the same as
    // 16 at 96 dpi.
    sizeIndex = metrics.tmHeight * 96 / Layout().DpiX() - kSmallestSize;
  }
  // A proposal outside the list leaves the size unselected, and Chosen then stores it as none.
  if (sizeIndex >= 0 && sizeIndex < kSizeCount) SendMessageW(controls_[kSize], CB_SETCURSEL, sizeIndex, 0);
  for (int box = 0; box < 4; ++box)
    SendMessageW(controls_[kBold + box], BM_SETCHECK, (loaded_.style & kStyleBits[box]) ? BST_CHECKED : BST_UNCHECKED,
                 0);
}

// Without a size chosen the record says 7, which readers take as none.
FontSetting CFontView::Chosen() const {
  FontSetting font;
  const LRESULT face = SendMessageW(controls_[kFace], CB_GETCURSEL, 0, 0);
  if (face != CB_ERR) {
    WCHAR text[256] = {};
    // The length excludes the terminator, so anything below 256 fits the buffer; a longer text is
    // not fetched and the face stays empty.
    if (SendMessageW(controls_[kFace], CB_GETLBTEXTLEN, static_cast<WPARAM>(face), 0) < 256)
      SendMessageW(controls_[kFace], CB_GETLBTEXT, static_cast<WPARAM>(face), reinterpret_cast<LPARAM>(text));
    font.SetFaceName(std::u16string(text).substr(0, kFaceChars));
  }
  const LRESULT size = SendMessageW(controls_[kSize], CB_GETCURSEL, 0, 0);
  font.pointSize = static_cast<std::int32_t>(size == CB_ERR ? kSmallestSize - 1 : kSmallestSize + size);
  for (int box = 0; box < 4; ++box)
    if (IsChecked(controls_[kBold + box])) font.style |= kStyleBits[box];
  return font;
}

// Does nothing without preferences or without a face list to read from. The mode picks the same
// record that Load read.
void CFontView::Save() {
  CKVPreferences* settings = KVSettingsRecords::Current();
  if (settings == nullptr || controls_[kFace] == nullptr) return;
  const FontSetting font = Chosen();
  switch (mode_) {
    case kDefaultFont:
      settings->SetDefaultFont(font);
      break;
    case kAccountFont:
      settings->SetViewFont(font);
      break;
    case kReportFont:
      // Replaces only the font; the other report fields go back as they were loaded.
      reportData_.font = font;
      settings->SetReportData(reportData_);
      break;
    default:
      budgetSetting_.font = font;
      settings->SetBudgetSetting(budgetSetting_);
      break;
  }
}

void CFontView::OnLayout(const RECT& client, bool) { Place(client); }

void CFontView::OnMenuCommand(UINT id) {
  // Saving comes before going back, while the controls can still be read. Cancel goes back without
  // it.
  if (id == kAddEditDoneCommand) Save();
  if (id == kAddEditDoneCommand || id == kAddEditCancelCommand) kv::Back();
}

// Left and Right move like Up and Down, except in the face and size lists.
void CFontView::OnKey(UINT key) {
  if (key != VK_LEFT && key != VK_RIGHT) return;
  const int remembered = form_.Focus().Remembered();
  // A drop-down list uses Left and Right itself to change its selection.
  if (remembered == kFace || remembered == kSize) return;
  form_.HandleKey(key == VK_LEFT ? VK_UP : VK_DOWN, false);
}
