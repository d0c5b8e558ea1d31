// Reports the screen's horizontal resolution in dots per inch as the exit
// code; no window, no arguments, no output.
#include "platform/win32.h"

int main() { return GetDeviceCaps(nullptr, LOGPIXELSX); }
