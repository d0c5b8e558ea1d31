// The UI helper: what every view shares. Screen kind and DPI, labels,
// fonts and the title strip, the busy cursor, text conversion, amount texts,
// amount and digit edits, spin lists, the image-button bar, the icon strips,
// the small status icons and the list-header image list.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "shell/KVButtonBar.h"

inline constexpr COLORREF kStripTransparentKey = RGB(255, 204, 255);
inline constexpr COLORREF kSmallIconTransparent = RGB(255, 255, 0);

struct StripInfo {
  std::int32_t lastRow;
  std::int32_t lastColumn;
  std::int32_t cellWidth;
  std::int32_t cellHeight;
  std::int32_t margin;
  std::int32_t cellsPerGroup;
  std::int32_t groupCount;
  std::int32_t horizontalGap;
  std::int32_t verticalGap;
  std::int32_t tenth;
};

class CKVUIHelper {
 public:
  static CKVUIHelper& GetInstance();

  // ---- life cycle
  int Init(HINSTANCE instance);
  int SetInstance(HINSTANCE instance);
  HINSTANCE GetInstanceHandle() const { return instance_; }
  void ReleaseResources();

  // ---- screen
  static bool IsHighResScreen();
  static bool IsSquareScreen();
  static bool IsHighResSize(int width, int height) { return width > 320 || height > 320; }
  static bool IsSquareSize(int width, int height) { return width == height; }
  static DWORD GetDpi(HWND window);

  // ---- controls and drawing
  HWND CreateLabel(UINT stringId, const RECT& position, HWND parent, LPCWSTR text);
  int SetTitleColor(COLORREF color);
  int PaintTitle(HWND window, HDC dc, UINT stringId);
  int PaintTitleText(HWND window, HDC dc, LPCWSTR text);
  static HWND ActivateWindow(LPCWSTR className, LPCWSTR title);
  // The colour dialog: any colour, the run's 16 custom colours; TRUE with
  // the choice in the record's result when a colour was chosen.
  static BOOL ChooseColor(HWND owner, CHOOSECOLORW* record);
  // Closes a date picker's open month calendar; 1.
  static int CloseDatePickerDropDown(HWND picker);

  HWND CreateMenuBar(UINT menuId, HWND view, DWORD flags);
  static void HideInputPanel();
  static bool IsInputPanelShown();
  // Message box of a string-table text (or `text`) with a string-table
  // caption; TRUE for OK or Yes.
  BOOL ShowMessage(HWND owner, int textId, UINT flags, UINT captionId, LPCWSTR text);

  // ---- keys in lists
  static int PreTranslateListKey(HWND control, const MSG* message);
  int PreTranslateListKeyAtEnd(HWND control, const MSG* message, int selected, int direction);

  // ---- image-button bar
  // The helper's own bar, for a window without a view of its own; every
  // view owns its KVButtonBar, so any number live at once. InitButtonBar
  // fills the descriptor's bitmap, which is the bar's until FreeButtonBar.
  int InitButtonBar(ButtonBarInfo* info);
  void SetButtonBarMessages(const UINT* identifiers) { bar_.SetMessages(identifiers); }
  void SetButtonBarRect(const RECT& rect) { bar_.SetRect(rect); }
  int GetButtonBarFocus() const { return bar_.Focus(); }
  void SetButtonBarFocus(int index) { bar_.SetFocus(index); }
  void SetButtonBarLastFocus(int index) { bar_.SetLastFocus(index); }
  BOOL PaintButtonBar(const RECT* rect) { return bar_.Paint(rect) ? TRUE : FALSE; }
  int DrawButtonBarButton(int index, int state) { return bar_.DrawButton(index, state) ? 1 : 0; }
  void DrawButtonBarIcon(HDC dc, int index, const RECT& rect) const { bar_.DrawIcon(dc, index, rect); }
  void MoveButtonBarFocus(int operation) { bar_.MoveFocus(operation); }
  void PressButtonBar() { bar_.Press(); }
  void OnButtonBarTap(POINT point, int phase) { bar_.OnTap(point, phase); }
  void OnButtonBarMove(POINT point) { bar_.OnMove(point); }
  void FreeButtonBar() { bar_.Free(); }

  // ---- icon strips and small icons
  int InitStripInfo();
  StripInfo* GetStripInfo(int strip);
  HBITMAP LoadStripBitmap(int strip);
  HBITMAP GetStripBitmap() const { return stripBitmap_; }
  // Forgets the strip bitmap when it is `bitmap` (its owner is deleting it).
  void ForgetStripBitmap(HBITMAP bitmap) {
    if (stripBitmap_ == bitmap) stripBitmap_ = nullptr;
  }
  static void GetStripCell(int icon, int* group, int* position, int cellsPerGroup, int groupCount);
  static void GetStripCellOrigin(int* x, int* y, const StripInfo* info);
  int DrawStripIcon(int strip, int icon, HDC dc, int x, int y);
  int DrawSmallIcon(int icon, HDC dc, const RECT& rect);
  HIMAGELIST CreateImageList();
  void DestroyImageList();

 private:
  CKVUIHelper();
  ~CKVUIHelper();
  CKVUIHelper(const CKVUIHelper&) = delete;
  CKVUIHelper& operator=(const CKVUIHelper&) = delete;

  HINSTANCE instance_ = nullptr;
  HBITMAP stripBitmap_ = nullptr;
  COLORREF titleColor_ = 0;
  COLORREF transparentKey_ = kStripTransparentKey;
  HBITMAP smallIconBitmap_ = nullptr;
  HIMAGELIST imageList_ = nullptr;

  KVButtonBar bar_;

  StripInfo strips_[3]{};
  bool atListEdge_ = false;
};
