// Texts of the program's string table as narrow Windows-1252 text.
#pragma once

#include <string>

// String `id`, at most `maxChars` UTF-16 characters of it, converted to
// narrow text; empty when the table has no such string.
std::string LoadNarrowString(unsigned id, int maxChars = 49);
