/*
 * Gives the base class's lookups a fixed set of tag rows.
 */
#pragma once

#include "sgml/CSgmlTagTable.h"

class CFidbSgmlTagTable : public CSgmlTagTable {
 public:
  int GetTagCount() const override;
  const CSgmlTag* GetTags() const override;
  // The one shared instance.
  static const CFidbSgmlTagTable& Instance();
};
