// Periodicity: when and how often the scheduled transaction that the
// transaction editor is editing recurs: its next date, the frequency,
// indefinitely or a number of times, and entered manually or with a
// reminder some days ahead. Done stores into the editor's copy, Cancel
// leaves it.
#pragma once

#include <array>

#include "platform/win32.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"
#include "screens/planning/PeriodicityFields.h"
#include "screens/planning/ScheduleViewsResources.h"

class CScheduledItem;

class CChangeRepeatView : public KVView<CChangeRepeatView> {
 public:
  static constexpr KVViewSpec kSpec{u"ChangeRepeat", kAddEditMenuId, kPeriodicityTitleId,
                                    KVSeparator::kAtScaled20};
  enum Control { kNextDate, kFrequency, kRepeat, kTimes, kEnter, kDays, kControlCount };

  HWND Create(HINSTANCE instance);
  HWND ControlAt(Control control) const { return controls_[control]; }

 private:
  friend class KVViewSingleton<CChangeRepeatView>;
  friend class KVView<CChangeRepeatView>;
  CChangeRepeatView() = default;

  bool CreateControls();
  void Place(const RECT& client);
  static int EditNeed(HWND edit, int largest);
  void Fill(const PeriodicityFields& fields);
  void ApplyEnabling();
  PeriodicityFields Read() const;
  bool Store();

  void OnLayout(const RECT& client, bool) { Place(client); }
  void OnMenuCommand(UINT id);
  void OnControlCommand(HWND control, UINT id, UINT code);
  void OnBackKey() { kv::Back(0); }

  std::array<HWND, kControlCount> controls_{};
  std::array<HWND, 5> labels_{};
  KVForm form_;
  CScheduledItem* item_ = nullptr;
};
