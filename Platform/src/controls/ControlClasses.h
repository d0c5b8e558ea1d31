// Registration of the layer's own window classes.
#pragma once

#include "platform/user.h"

namespace platform::controls {

void RegisterControlClass(LPCWSTR name, WNDPROC proc, UINT style = 0);

void RegisterStaticClass();
void RegisterButtonClass();
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterComboBoxClass();
void RegisterScrollBarClass();
void RegisterDialogClass();

}  // namespace platform::controls
