// The icon picker and the colour picker, one view over one grid: cells
// laid out column by column under the title, a selection moved with the
// arrow keys or a tap, Done (or Enter) storing the choice and going back,
// Cancel and the back key going back without it. Both open on cell 0.
#pragma once

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVView.h"
#include "screens/lists/CPickerGrid.h"
#include "shell/KVViewTable.h"

enum class PickerKind { kIcon, kColor };

template <PickerKind Kind>
class CPickerView : public KVView<CPickerView<Kind>> {
 public:
  static constexpr KVViewSpec kSpec{Kind == PickerKind::kIcon ? u"ChooseIconView" : u"ChooseColorView",
                                    kAddEditMenuId,
                                    Kind == PickerKind::kIcon ? kChooseIconTitleId : kChooseColorTitleId,
                                    KVSeparator::kAt20Or32};

  // The colour picker's argument is its mode (CPickerColors); the icon
  // picker takes none.
  HWND Create(HINSTANCE instance, LPARAM argument);

  int GetSelected() const { return selected_; }
  const CPickerGrid& GetGrid() const { return grid_; }

 private:
  friend class KVViewSingleton<CPickerView>;
  friend class KVView<CPickerView>;
  CPickerView();

  void LayoutGrid();
  void Select(int index);
  void StoreChoice();
  void Finish(bool store);

  void OnDestroy();
  void OnLayout(const RECT&, bool) { LayoutGrid(); }
  void OnPaintBody(HDC dc, const PAINTSTRUCT& paint);
  void OnMenuCommand(UINT id);
  void OnKey(UINT key);
  void OnPen(UINT message, POINT point);
  void OnBackKey() { Finish(false); }

  CPickerGrid grid_;
  int selected_ = 0;
  int mode_ = 0;
  HBITMAP strip_ = nullptr;
};

using CChooseIconView = CPickerView<PickerKind::kIcon>;
using CChooseColorView = CPickerView<PickerKind::kColor>;
