// The exported interface of libFinlet.so, the OFX client library: the OFX
// and FI-directory clients with their callback interfaces, byte streams and
// date-time conversions.
#pragma once

#include "finlet/CFidbClient.h"
#include "finlet/CFinlet.h"
#include "finlet/CompoundStream.h"
#include "finlet/LargeStream.h"
#include "finlet/PalmDateTime.h"
#include "finlet/PasswordCriteria.h"
#include "finlet/ReadOnlyMemoryStream.h"
#include "finlet/SmallStream.h"
#include "finlet/Stream.h"
#include "finlet/Win32LargeStream.h"
#include "finlet/Win32SmallStream.h"
