// Resource and command ids of the schedule screens: the scheduled
// transactions list, the upcoming transactions, periodicity and the
// reminder.
#pragma once

#include "platform/win32.h"
#include "resources/KoravelIds.h"

// Scheduled transactions: the list editors' menu (Done, New, Edit, Delete).
inline constexpr UINT kScheduledMenuId = kListEditorMenuId;
inline constexpr UINT kScheduledDoneCommand = kListDoneCommand;
inline constexpr UINT kScheduledNewCommand = kListNewCommand;
inline constexpr UINT kScheduledEditCommand = kListEditCommand;
inline constexpr UINT kScheduledDeleteCommand = kListDeleteCommand;
inline constexpr UINT kScheduledTitleId = 10746;
inline constexpr UINT kScheduledPayeeColumnId = 10344;
inline constexpr UINT kScheduledFrequencyColumnId = 10345;
inline constexpr UINT kScheduledAmountColumnId = 10346;
inline constexpr int kScheduledListId = 10549;

// Frequency names, one a code from 0 ("Once") to 9 ("Annually").
inline constexpr UINT kFirstFrequencyNameId = 10352;
inline constexpr int kFrequencyCount = 10;
