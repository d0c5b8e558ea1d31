// Host file facts (stat) in the terms of the file API.
#pragma once

#include <sys/stat.h>

#include <ctime>
#include <string>

#include "platform/types.h"

namespace platform::detail {

// 100-nanosecond intervals since 1601-01-01 UTC.
FILETIME FileTimeFromTimespec(const timespec& time);

// FILE_ATTRIBUTE_DIRECTORY alone for a folder; FILE_ATTRIBUTE_ARCHIVE for a
// file, with FILE_ATTRIBUTE_READONLY when its owner cannot write it.
DWORD AttributesFromStat(const struct stat& info);

}  // namespace platform::detail
