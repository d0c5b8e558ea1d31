// Umbrella header of the platform layer.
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
