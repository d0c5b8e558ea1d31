#include "shell/KVStorageMessage.h"

#include "model/CKVModel.h"
#include "resources/KoravelIds.h"

UINT KVStorageMessage::TextId(UINT usual) {
  using Problem = CKVStorageCheck::Problem;
  const Problem problem = CKVModel::GetInstance().GetStorageProblem();
  const bool settings = usual == kSettingsUnreadableTextId;
  const bool opening = usual == kDataNotReadTextId;
  switch (problem) {
    case Problem::kFull:
      if (settings) return kSettingsNotWrittenFullTextId;
      return opening ? kDataNotWrittenFullTextId : usual;  // the save messages say "make room"
    case Problem::kReadOnly:
      if (settings) return kSettingsNotWrittenReadOnlyTextId;
      return opening ? kDataNotWrittenReadOnlyTextId : kDataNotSavedReadOnlyTextId;
    case Problem::kDamagedMarker:
      if (settings) return usual;
      return opening ? kDataNotWrittenMarkerTextId : kDataNotSavedMarkerTextId;
    case Problem::kUnknown:
      break;
  }
  return usual;
}
