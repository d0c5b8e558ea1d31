#pragma once

#include "sgml/CSgmlTagTable.h"

class COfxSgmlTagTable : public CSgmlTagTable {
 public:
  int GetTagCount() const override;
  const CSgmlTag* GetTags() const override;
  const finlet::SgmlContentModel* ContentModel() const override;
  // The one shared instance.
  static const COfxSgmlTagTable& Instance();
};
