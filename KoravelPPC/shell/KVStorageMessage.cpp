/*
 * Picks a message id from two inputs: the one the caller would show and the storage problem the
 * model reports at that moment. Import and password-change ids have their own choice in
 * ChangeTextId; the others are split into settings, opening and saving. A cause without a text for
 * that situation gives the caller's id back.
 */
#include "shell/KVStorageMessage.h"

#include "model/CKVModel.h"
#include "resources/KoravelIds.h"

namespace {

using Problem = CKVStorageCheck::Problem;

// An import's or a password change's message names a full or read-only
// storage; other causes keep the usual one.
UINT ChangeTextId(UINT usual, Problem problem) {
  // TextId passes in two ids alone, so one that is not the import's is the password change's.
  const bool import = usual == kImportTargetNotSavedTextId;
  switch (problem) {
    case Problem::kFull:
      return import ? kImportNotSavedFullTextId : kPasswordNotWrittenFullTextId;
    case Problem::kReadOnly:
      return import ? kImportNotSavedReadOnlyTextId : kPasswordNotWrittenReadOnlyTextId;
    default:
      return usual;
  }
}

}  // namespace

UINT KVStorageMessage::TextId(UINT usual) {
  const Problem problem = CKVModel::GetInstance().GetStorageProblem();
  if (usual == kImportTargetNotSavedTextId || usual == kPasswordWriteFailedTextId) return ChangeTextId(usual, problem);
  const bool settings = usual == kSettingsUnreadableTextId;
  const bool opening = usual == kDataNotReadTextId;
  switch (problem) {
    case Problem::kFull:
      if (settings) return kSettingsNotWrittenFullTextId;
      return opening ? kDataNotWrittenFullTextId : usual;  // the save messages say "make room"
    case Problem::kReadOnly:
      if (settings) return kSettingsNotWrittenReadOnlyTextId;
      // A plain save and a sync's save share this text, so the sync's own wording is replaced
      // here.
      return opening ? kDataNotWrittenReadOnlyTextId : kDataNotSavedReadOnlyTextId;
    case Problem::kDamagedMarker:
      if (settings) return usual;
      return opening ? kDataNotWrittenMarkerTextId : kDataNotSavedMarkerTextId;
    case Problem::kHeld:
      return settings ? kSettingsHeldTextId : usual;
    case Problem::kUnknown:
      break;
  }
  return usual;
}
