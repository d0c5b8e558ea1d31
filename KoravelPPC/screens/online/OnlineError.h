// The message box that explains a failed online request.
#pragma once

#include <string>

#include "platform/win32.h"

// The text shown for an error code and the server's (or the client
// library's) message text, which may be null; empty when nothing is shown.
// The server text is inserted as plain text, cut to 255 characters, and the
// message is cut to 255 characters.
std::u16string FormatOnlineError(int code, const char* serverText);

// A text of the bank's server as shown: read in the device's code page and
// cut to 255 characters; empty for null and for one that is not text (a
// control character other than tab or a line break).
std::u16string ServerTextToShow(const char* serverText);

// Shows that text, if any, in a message box owned by `owner` with the
// caption "OFX Error", an error icon and OK.
void ShowOnlineError(int code, const char* serverText, HWND owner);
