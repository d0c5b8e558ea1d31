// Resource and command ids of the online-banking screens.
#pragma once

#include "platform/win32.h"

// Progress window.
inline constexpr UINT kProgressMenuId = 10245;
inline constexpr UINT kProgressCancelCommand = 10518;
inline constexpr UINT kProgressBitmapId = 10247;
inline constexpr UINT kOnlineProgressTitleStringId = 10610;
inline constexpr UINT kDownloadingStringId = 10702;

// Password prompt.
inline constexpr UINT kPasswordPromptMenuId = 10667;
// Has the same number as the prompt's menu above. One names a menu resource and the other a
// command, and Windows keeps these apart, so a change to one does not call for a change to the
// other.
inline constexpr UINT kPasswordDoneCommand = 10667;
inline constexpr UINT kPasswordCancelCommand = 10668;
inline constexpr UINT kEnterPasswordMessageStringId = 10709;
inline constexpr UINT kOnlinePasswordTitleStringId = 10734;
inline constexpr UINT kEnterPasswordLabelStringId = 10735;

// Error messages.
inline constexpr UINT kOfxErrorCaptionStringId = 10775;
