// Texts and menus of the split transaction, the split line and the
// currency conversion.
#include "resources/KoravelIds.h"
#include "screens/KVScreenTexts.h"

namespace {

// The number opening each menu entry is its level: the entries at 1 belong to the MF_POPUP entry
// at 0 before them. Their order matters to the end-to-end tests, which choose by position: Adjust
// is item 2 of 3 counted from 0, and Cancel item 1 of 2. Done stands outside the popup, on the
// left softkey, with Menu on the right.
const KVScreenTexts kTexts(
    {
        {10176, u"Category:"},
        {10177, u"Class:"},
        {10178, u"Amount:"},
        {10179, u"Memo:"},
        {10184, u"Split Transaction"},
        {10185, u"Category"},
        {10186, u"Class"},
        {10187, u"Memo"},
        {10188, u"Amount"},
        {10189, u"Splits Total :"},
        {10190, u"Remainder :"},
        {10191, u"Transaction Total :"},
        {10192, u"Split Transaction - Edit"},
        {10338, u"Convert Currency"},
    },
    {
        {kSplitMenuId,
         {
             {0, MF_STRING, kSplitDoneCommand, u"Done"},
             {0, MF_POPUP, 0, u"Menu"},
             {1, MF_STRING, kSplitEditCommand, u"Edit"},
             {1, MF_STRING, kSplitClearCommand, u"Clear"},
             {1, MF_STRING, kSplitAdjustCommand, u"Adjust"},
         }},
        {kConvertMenuId,
         {
             {0, MF_STRING, kConvertDoneCommand, u"Done"},
             {0, MF_POPUP, 0, u"Menu"},
             {1, MF_STRING, kConvertCalculateCommand, u"Calculate"},
             {1, MF_STRING, kConvertCancelCommand, u"Cancel"},
         }},
    });

}  // namespace
