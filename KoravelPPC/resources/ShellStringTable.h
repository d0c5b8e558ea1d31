// Texts of the shell: the product name, its messages and screens.
#pragma once

#include "platform/kernel.h"
#include "resources/KoravelIds.h"

namespace koravel {

// Pairs the shell's identifiers from KoravelIds.h with the texts shown to the user;
// CombinedStrings puts them first in the merged table. The lock delays take nine consecutive
// identifiers from kFirstLockDelayStringId, and the offset is a position, not a number of minutes:
// offset 4 reads "After 5 Minutes" and offset 8 "After 30 Minutes". Failure messages come in
// variants by cause, such as full storage, a read-only folder or an unreadable save note, so the
// wording of related ones should change together. Long texts are adjacent literals joined by the
// compiler, so each piece but the last must end with its own space.
inline constexpr platform::StringResource kShellStringTable[] = {
    {kProductNameStringId, u"Koravel"},
    {kEnterValidAmountStringId, u"Enter a valid amount."},
    {kPasswordIncorrectStringId, u"That password is incorrect."},
    {kPurgeStringId, u"Purge"},  // the sync screen's OK item carries its own text
    {kUnlockTitleStringId, u"Unlock"},
    {kDoneStringId, u"Done"},
    // The unlock dialog.
    {kUnlockPromptStringId, u"Please enter the password:"},
    {kUnlockVersionStringId, u"Koravel 4.4"},
    // Lock delays of the security options.
    {kFirstLockDelayStringId, u"Immediately"},
    {kFirstLockDelayStringId + 1, u"After 1 Minute"},
    {kFirstLockDelayStringId + 2, u"After 2 Minutes"},
    {kFirstLockDelayStringId + 3, u"After 3 Minutes"},
    {kFirstLockDelayStringId + 4, u"After 5 Minutes"},
    {kFirstLockDelayStringId + 5, u"After 10 Minutes"},
    {kFirstLockDelayStringId + 6, u"After 15 Minutes"},
    {kFirstLockDelayStringId + 7, u"After 20 Minutes"},
    {kFirstLockDelayStringId + 8, u"After 30 Minutes"},
    {kSyncRefreshTextId, u"Koravel will update with synchronized data."},
    {kNameOutsideCodePageStringId,
     u"The name holds characters that cannot be stored. Use only letters, digits and signs of "
     u"Western European languages."},
    {kTextOutsideCodePageStringId,
     u"The text holds characters that cannot be stored. Use only letters, digits and signs of "
     u"Western European languages."},
    {kDateOutsideRangeStringId, u"Enter a date from 1/1/1904 to 2/6/2040."},
    {kDataNotReadTextId,
     u"Some of your data could not be read. What could be read is shown; changes to it may not "
     u"be saved."},
    {kSettingsUnreadableTextId,
     u"Koravel's settings could not be read, so it cannot tell whether your data are protected by "
     u"a password. Koravel will close and leave your data as they are."},
    {kDataNotSavedTextId,
     u"Your data could not be saved. Koravel stays open with your changes; make room on the "
     u"storage card or device, then try again."},
    {kSyncNotSavedTextId,
     u"Your data could not be saved, so they cannot be synchronized now. Koravel stays open with "
     u"your changes; make room on the storage card or device, then synchronize again."},
    {kDataNotWrittenFullTextId,
     u"The storage card or device is full, so Koravel could not write your data. What could be read "
     u"is shown; make room on the storage card or device, then start Koravel again."},
    {kDataNotWrittenReadOnlyTextId,
     u"Koravel's data folder cannot be written (it is read-only), so your data could not be opened "
     u"whole. What could be read is shown; changes to it cannot be saved."},
    {kDataNotWrittenMarkerTextId,
     u"The note of a save that was cut short could not be read or kept aside, so your data could not "
     u"be opened whole. What could be read is shown; changes to it may not be saved."},
    {kDataNotSavedReadOnlyTextId,
     u"Your data could not be saved: Koravel's data folder cannot be written (it is read-only). "
     u"Koravel stays open with your changes."},
    {kDataNotSavedMarkerTextId,
     u"Your data could not be saved: the note of an earlier save that was cut short could not be read "
     u"or kept aside. Koravel stays open with your changes."},
    {kSettingsNotWrittenFullTextId,
     u"The storage card or device is full, so Koravel cannot keep its settings. Koravel will close and "
     u"leave your data as they are; make room on the storage card or device, then start it again."},
    {kSettingsNotWrittenReadOnlyTextId,
     u"Koravel's settings cannot be written (the storage is read-only). Koravel will close and leave "
     u"your data as they are."},
    {kSettingsHeldTextId,
     u"Another program kept Koravel's settings in use for too long, so Koravel cannot tell whether your "
     u"data are protected by a password. Koravel will close and leave your data as they are; close the "
     u"other program, then start Koravel again."},
    {kImportNotSavedFullTextId,
     u"The account could not be saved: the storage card or device is full. The import file is kept until "
     u"your data are saved; make room on the storage card or device, then try again."},
    {kImportNotSavedReadOnlyTextId,
     u"The account could not be saved: Koravel's data folder cannot be written (it is read-only). The "
     u"import file is kept until your data are saved."},
    {kPasswordNotWrittenFullTextId,
     u"The password could not be changed: the storage card or device is full. The old password stays; "
     u"make room on the storage card or device, then try again."},
    {kPasswordNotWrittenReadOnlyTextId,
     u"The password could not be changed: Koravel's data folder cannot be written (it is read-only). The "
     u"old password stays."},
    {kAccountFullTextId,
     u"The account holds as many transactions as its file can store. Purge old transactions to "
     u"make room."},
};

}  // namespace koravel
