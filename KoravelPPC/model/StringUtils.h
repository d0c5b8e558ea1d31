// Small helpers for the model's narrow (code page 1252) texts.
#pragma once

#include <cstddef>

// Copies at most size - 1 characters and always terminates; a null source
// gives an empty text.
void SafeCopy(char* destination, const char* source, std::size_t size);
bool FileExists(const char* path);
// True when `part` occurs in `text` without regard to case.
bool ContainsNoCase(const char* text, const char* part);
// Frees the old heap text (allocated with new[]) and stores a copy of the
// new one; a null text stores an empty one. Returns the new text.
char* ReplaceString(char** target, const char* text);
