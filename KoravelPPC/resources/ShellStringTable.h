// Texts of the shell: the product name, its messages and screens.
#pragma once

#include "platform/kernel.h"

namespace koravel {

inline constexpr platform::StringResource kShellStringTable[] = {
    {10000, u"Koravel"},
    {10001, u"Enter a valid amount."},
    {10661, u"That password is incorrect."},
    {10671, u"Purge"},  // the sync screen's OK item carries its own text
    {10736, u"Unlock"},
    {10744, u"Done"},
    // The unlock dialog.
    {10745, u"Please enter the password:"},
    {10748, u"Koravel 4.4"},
    // Lock delays of the security options.
    {10757, u"Immediately"},
    {10758, u"After 1 Minute"},
    {10759, u"After 2 Minutes"},
    {10760, u"After 3 Minutes"},
    {10761, u"After 5 Minutes"},
    {10762, u"After 10 Minutes"},
    {10763, u"After 15 Minutes"},
    {10764, u"After 20 Minutes"},
    {10765, u"After 30 Minutes"},
    {10789, u"Koravel will update with synchronized data."},
};

}  // namespace koravel
