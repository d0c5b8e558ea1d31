// Texts that screens of several groups show: the list editors' questions
// and messages, the frequency names of scheduled transactions and the
// characters a password may hold.
#pragma once

#include "platform/kernel.h"
#include "resources/KoravelIds.h"

namespace koravel {

inline constexpr platform::StringResource kSharedScreenStringTable[] = {
    {kConfirmDeleteTextId, u"Are you sure you want to delete the selected item?"},
    {kSelectItemTextId, u"Please select an item"},
    {kNoItemsTextId, u"No items on the list."},
    {kSelectAnItemTextId, u"Please select an item"},
    {kFirstFrequencyNameId + 0, u"Once"},
    {kFirstFrequencyNameId + 1, u"Weekly"},
    {kFirstFrequencyNameId + 2, u"Every two weeks"},
    {kFirstFrequencyNameId + 3, u"Twice a month"},
    {kFirstFrequencyNameId + 4, u"Every four weeks"},
    {kFirstFrequencyNameId + 5, u"Monthly"},
    {kFirstFrequencyNameId + 6, u"Every two months"},
    {kFirstFrequencyNameId + 7, u"Quarterly"},
    {kFirstFrequencyNameId + 8, u"Twice a year"},
    {kFirstFrequencyNameId + 9, u"Annually"},
    {kPasswordCharactersTextId,
     u"Passwords may hold only letters, digits and signs of Western European languages."},
};

}  // namespace koravel
