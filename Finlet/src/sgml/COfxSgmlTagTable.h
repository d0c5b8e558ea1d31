#pragma once

#include <span>

#include "sgml/CSgmlTagTable.h"
#include "sgml/SgmlContentModel.h"

class COfxSgmlTagTable : public CSgmlTagTable {
 public:
  int GetTagCount() const override;
  const CSgmlTag* GetTags() const override;
  const finlet::SgmlContentModel* ContentModel() const override;
  // The rules ContentModel() is built from.
  static std::span<const finlet::SgmlContentModel::Rule> ContentRules();
  // The one shared instance.
  static const COfxSgmlTagTable& Instance();
};
