// The find results: the current account's transactions under the
// register's filter that contain the text last searched for, in the
// register's columns without Balance. Back returns to the register.
#pragma once

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVFocusRing.h"
#include "screens/KVView.h"
#include "screens/accounts/RegisterListPane.h"
#include "resources/KoravelIds.h"

inline constexpr char16_t kFindResultsClassName[] = u"FindResults";

class CFindResultsView : public KVView<CFindResultsView> {
 public:
  static constexpr KVViewSpec kSpec{kFindResultsClassName, kFindResultsMenuId, kFindResultsTitleId};

  HWND Create(HINSTANCE instance);

  HWND GetList() const { return pane_.List(); }
  HWND GetFilterCombo() const { return pane_.FilterCombo(); }
  RegisterListPane& Pane() { return pane_; }

 private:
  friend class KVViewSingleton<CFindResultsView>;
  friend class KVView<CFindResultsView>;
  CFindResultsView() : pane_(RegisterListPane::kFindResults) {}

  void PlaceControls(const RECT& client, bool atCreation);
  void OnDestroy() { pane_.Destroy(); }
  void OnLayout(const RECT& client, bool) { PlaceControls(client, false); }
  void OnMenuCommand(UINT id);
  void OnControlCommand(HWND control, UINT id, UINT code);
  LRESULT OnNotify(const NMHDR& header);
  void OnKey(UINT key);
  void OnBackKey();
  bool OnMeasureItem(UINT controlId, MEASUREITEMSTRUCT& item);
  bool OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item);

  RegisterListPane pane_;
  KVFocusRing focus_;
};
