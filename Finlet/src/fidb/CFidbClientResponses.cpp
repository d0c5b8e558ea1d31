// The walks of the FI-directory answers, after their signature was checked.
#include <cstdlib>

#include "fidb/FidbParseHandlers.h"
#include "finlet/CFidbClient.h"
#include "finlet/CFinlet.h"
#include "sgml/CFidbSgmlTagTable.h"
#include "sgml/CSgmlDocument.h"

namespace {

// Conversion stops at the first character that is not a digit, so "12ab" gives 12, and text
// without a leading number gives 0 rather than an error.
unsigned long ToNumber(const char* text) { return std::strtoul(text, nullptr, 10); }

}  // namespace

bool CFidbClient::ProcessUpdateFiListResponse(Stream& stream, MUpdateFiListEventHandler& handler) {
  CSgmlDocument document;
  CUpdateFiListParseEventHandler adapter(handler);
  // The whole answer is parsed before the first record is delivered, so a parse that fails adds,
  // modifies or deletes nothing. The adapter lets the handler cancel during the parse too.
  if (!document.Parse(stream, CFidbSgmlTagTable::Instance(), adapter)) {
    SetError(document.ErrorCode(), document.ErrorMessage());
    return false;
  }
  CSgmlElement* list = document.FindElement("UPDTRS1\0");
  if (!list) {
    SetError(kFinletMissingElement, nullptr);
    return false;
  }
  // All additions, then all modifications, then all deletions.
  for (const char* kind : {"ADDREC", "MODREC", "DELREC"}) {
    // The first letter is enough to tell the kinds apart: A adds, M modifies, D deletes.
    const bool deletion = kind[0] == 'D';
    for (CSgmlElement* record = list->FirstChild(kind); record; record = record->NextSibling(kind)) {
      // Polled once before each record. A cancel ends the walk here, but records already delivered
      // are not taken back.
      if (!handler.OnProgress(0)) {
        SetError(kFinletCancelled, nullptr);
        return false;
      }
      const char* uid = record->GetValue("UID\0");
      // A deletion carries only its UID; the empty name keeps the check below from failing on it.
      const char* name = deletion ? "" : record->GetValue("NAME\0");
      if (!uid || !name) {
        SetError(kFinletMissingElement, nullptr);
        return false;
      }
      if (deletion) {
        handler.OnDeleteFi(ToNumber(uid));  // the result does not matter
        continue;
      }
      int result = kind[0] == 'A' ? handler.OnAddFi(ToNumber(uid), name)
                                  : handler.OnModifyFi(ToNumber(uid), name);
      // The handler's own code becomes the client's error, and the change number is then not
      // delivered.
      if (result != 0) {
        SetError(result, nullptr);
        return false;
      }
    }
  }
  // Read last, so the handler learns the new change number only after it has accepted every
  // addition and modification.
  const char* changeNumber = list->GetValue("CHNO\0");
  if (!changeNumber) {
    SetError(kFinletMissingElement, nullptr);
    return false;
  }
  if (int result = handler.OnChangeNumber(ToNumber(changeNumber))) {
    SetError(result, nullptr);
    return false;
  }
  return true;
}

bool CFidbClient::ProcessUpdateFiItemResponse(Stream& stream, MUpdateFiItemEventHandler& handler) {
  CSgmlDocument document;
  CUpdateFiItemParseEventHandler adapter(handler);
  if (!document.Parse(stream, CFidbSgmlTagTable::Instance(), adapter)) {
    SetError(document.ErrorCode(), document.ErrorMessage());
    return false;
  }
  CSgmlElement* item = document.FindElement("INFORS1\0");
  // A missing element leaves both pointers null and so ends in the same error as a missing value.
  const char* uid = item ? item->GetValue("UID\0") : nullptr;
  const char* version = item ? item->GetValue("VER\0") : nullptr;
  if (!uid || !version) {
    SetError(kFinletMissingElement, nullptr);
    return false;
  }
  // Only UID and VER are required. The other values go on unchecked, so the handler must be ready
  // for null in them.
  int result = handler.OnFiItem(ToNumber(uid), ToNumber(version), item->GetValue("URL\0"),
                                item->GetValue("ORG\0"), item->GetValue("FID\0"),
                                item->GetValue("APPID\0"), item->GetValue("APPVER\0"));
  if (result != 0) {
    SetError(result, nullptr);
    return false;
  }
  return true;
}
