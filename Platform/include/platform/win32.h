// Umbrella header of the platform layer.
//
// The layer keeps one convention for names: those at global scope (the
// functions, messages, structures and constants a program of the device
// calls, such as CreateFileW or WM_CLOSE) are the device's interface and
// behave as the device's do; those in `platform::` are the layer's own,
// for its programs and libraries (device paths resolved from the root,
// durable writes, pages of memory), and `platform::test` and
// `platform::headless` hold what only tests and the headless driver use.
#pragma once

#include "platform/types.h"
#include "platform/kernel.h"
#include "platform/registry.h"
#if __has_include("platform/user.h")
#include "platform/user.h"
#endif
#if __has_include("platform/gdi.h")
#include "platform/gdi.h"
#endif
#if __has_include("platform/controls.h")
#include "platform/controls.h"
#endif
#if __has_include("platform/dialogs.h")
#include "platform/dialogs.h"
#endif
#if __has_include("platform/commctrl.h")
#include "platform/commctrl.h"
#endif
#if __has_include("platform/shell.h")
#include "platform/shell.h"
#endif
#if __has_include("platform/commdlg.h")
#include "platform/commdlg.h"
#endif
#if __has_include("platform/inet.h")
#include "platform/inet.h"
#endif
