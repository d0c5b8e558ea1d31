// The rows of a report, in row order; the list owns them.
#pragma once

#include "CKVItemList.h"
#include "CKVReportItem.h"

class CKVReports : public CKVItemList {
 public:
  int Serialize(CKVArchive&) override { return 0; }

  CKVReportItem* GetRow(int index) const { return static_cast<CKVReportItem*>(GetAt(index)); }
};
