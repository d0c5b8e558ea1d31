// The tag table's content model against the OFX DTD's: every aggregate the
// table knows holds what the DTD's content model names, and every name of
// the rules is one the table knows or one listed as not read.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "PeerTools.h"
#include "platform/test_data.h"
#include "sgml/COfxSgmlTagTable.h"
#include "sgml/SgmlContentModel.h"

namespace {

using Names = std::set<std::string>;

Names Split(const char* names) {
  std::istringstream words(names);
  Names split;
  for (std::string word; words >> word;) split.insert(word);
  return split;
}

// Each element of the DTD with the names its content model holds; empty
// for an element that holds a value.
std::map<std::string, Names> DtdChildren() {
  std::string output;
  const std::string command = "/usr/bin/python3 '" + platform::test::SourcePath("ofx_dtd.py") + "' " +
                              peers::kDtdFolder + "/ofx160.dtd children";
  if (!peers::RunCommand(command, output)) return {};
  std::map<std::string, Names> children;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name, kind;
    words >> name >> kind;
    Names& held = children[name];
    for (std::string child; words >> child;) held.insert(child);
  }
  return children;
}

TEST(ContentModel, EveryNameOfTheRulesIsTheTablesOrListedAsNotRead) {
  EXPECT_EQ(COfxSgmlTagTable::Instance().ContentModel()->Mistakes(), std::vector<std::string>{});
}

TEST(ContentModel, EveryAggregateOfTheTableHoldsWhatTheDtdSays) {
  const std::map<std::string, Names> dtd = DtdChildren();
  if (dtd.empty()) GTEST_SKIP() << "the OFX DTD of libofx7 or python3 is missing";
  std::map<std::string, Names> rules;
  for (const finlet::SgmlContentModel::Rule& rule : COfxSgmlTagTable::ContentRules()) {
    rules[rule.aggregate].merge(Split(rule.children));
  }
  // The statements' walk takes a bank's or a card's account and statement
  // in either kind of statement.
  const std::map<std::string, Names> walk = {
      {"STMTTRNRS", {"CCSTMTRS"}}, {"CCSTMTTRNRS", {"STMTRS"}}, {"STMTRS", {"CCACCTFROM"}}, {"CCSTMTRS", {"BANKACCTFROM"}}};
  const CSgmlTagTable& table = COfxSgmlTagTable::Instance();
  for (int i = 0; i < table.GetTagCount(); ++i) {
    const CSgmlTag& row = table.GetTags()[i];
    const auto declared = dtd.find(row.name);
    SCOPED_TRACE(row.name);
    if (declared == dtd.end()) {
      // A vendor's aggregate holds anything.
      EXPECT_EQ(rules.count(row.name), 0u);
      continue;
    }
    if (row.kind != CSgmlTagTable::kAggregate) continue;
    Names expected = declared->second;
    if (const auto extra = walk.find(row.name); extra != walk.end()) expected.insert(extra->second.begin(), extra->second.end());
    EXPECT_EQ(rules[row.name], expected);
  }
  EXPECT_EQ(rules.size(), 106u);
}

// A name the table lacks is refused unless listed as not read, so that a
// misspelt one does not pass for a real one.
TEST(ContentModel, ANameTheTableLacksIsAMistakeUnlessListedAsNotRead) {
  const finlet::SgmlContentModel::Rule rules[] = {
      {"STMTTRN", "NAME MEMO PAYE CHALLENGETRNRS"},
      {"SONRS", "STATUS"},
      {"STATUSS", "CODE"},
      {"CODE", "SEVERITY"},
  };
  const auto build = [&] { return finlet::SgmlContentModel(COfxSgmlTagTable::Instance(), rules, 4, "CHALLENGETRNRS"); };
#ifdef FINLET_CHECKS
  EXPECT_DEATH(build(), "PAYE is no name of the tag table");
#else
  EXPECT_EQ(build().Mistakes(), (std::vector<std::string>{"PAYE", "STATUSS", "CODE"}));
#endif
}

}  // namespace
