// The message that tells why the data or the settings could not be written,
// by the cause the model found; the usual message when it found none.
#pragma once

#include "platform/types.h"

class KVStorageMessage {
 public:
  // `usual`: kDataNotReadTextId, kDataNotSavedTextId, kSyncNotSavedTextId,
  // kSettingsUnreadableTextId, kImportTargetNotSavedTextId or
  // kPasswordWriteFailedTextId.
  static UINT TextId(UINT usual);
};
