// Texts and soft-key menus of the online-banking screens.
#include <iterator>

#include "resources/KoravelIds.h"
#include "resources/ProgramResources.h"

namespace {

constexpr platform::StringResource kOnlineStrings[] = {
    // Progress window.
    {kOnlineProgressTitleStringId, u"Online Progress"},
    {kDownloadingStringId, u"Downloading..."},
    // Password prompt.
    {kEnterPasswordMessageStringId, u"Please enter your password."},
    {kOnlinePasswordTitleStringId, u"Online Password"},
    {kEnterPasswordLabelStringId, u"Please enter your password."},
    // Error messages of failed requests.
    {kOfxErrorCaptionStringId, u"OFX Error"},
    {10618, u"The Data could not be parsed. (%s)"},
    {10619, u"The Data could not be parsed."},
    {10620, u"The account type and/or the account # for this account is invalid."},
    {10621, u"The Customer ID or Password for this account is invalid."},
    {10622, u"You need to have an internet connection to use this command."},
    {10623, u"The connection timed out."},
    {10624, u"Error %d %s"},
    {10625, u"An unexpected error ocurred (%d)."},
    {10626, u"There's not enough memory to complete the operation."},
    {10796,
     u"Your Internet connection is not configured properly.  Please verify your settings in "
     u"Connections."},
};

constexpr platform::MenuResourceItem kProgressMenuItems[] = {
    {0, MF_STRING, kProgressCancelCommand, u"Cancel"},
};
constexpr platform::MenuResourceItem kPasswordPromptMenuItems[] = {
    {0, MF_STRING, kPasswordDoneCommand, u"Done"},
    {0, MF_STRING, kPasswordCancelCommand, u"Cancel"},
};

constexpr platform::MenuResource kOnlineMenus[] = {
    {kProgressMenuId, kProgressMenuItems, std::size(kProgressMenuItems)},
    {kPasswordPromptMenuId, kPasswordPromptMenuItems, std::size(kPasswordPromptMenuItems)},
};

const koravel::ProgramResourceContribution kOnlineResources(kOnlineStrings, std::size(kOnlineStrings),
                                                            kOnlineMenus, std::size(kOnlineMenus));

}  // namespace
