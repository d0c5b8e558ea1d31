// Texts of the program's string table as narrow Windows-1252 text.
#pragma once

#include <string>

#include "platform/types.h"

// The module whose string table the texts come from; the program hands it
// over once at start (none before).
void SetStringsInstance(HINSTANCE instance);

// String `id`, at most `maxChars` UTF-16 characters of it, converted to
// narrow text; empty when the table has no such string.
std::string LoadNarrowString(unsigned id, int maxChars = 49);
