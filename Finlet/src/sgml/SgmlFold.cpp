#include "sgml/SgmlFold.h"

#include <cstring>

#include "sgml/CSgmlElement.h"
#include "sgml/CSgmlTagTable.h"

namespace finlet {
namespace {

// What a step the table does not know resolves to: no node's name.
const char kUnknownStep[] = "";

// The first child of that name, as FirstChild finds it, by the name's address.
const CSgmlNode* ChildNamed(const CSgmlNode& aggregate, const char* name) {
  for (const CSgmlNode* child = aggregate.FirstChildNode(); child != nullptr; child = child->NextSiblingNode()) {
    if (child->Name() == name) return child;
  }
  return nullptr;
}

}  // namespace

std::vector<const char*> SgmlFold::StepsIn(const CSgmlTagTable& table) const {
  std::vector<const char*> steps;
  for (int i = 0; i < pathCount; ++i) {
    for (const char* step = paths[i]; *step != '\0'; step += std::strlen(step) + 1) {
      const CSgmlTag* row = table.Find(step, std::strlen(step));
      steps.push_back(row != nullptr ? row->name : kUnknownStep);
    }
    steps.push_back(nullptr);
  }
  return steps;
}

// The first match at each level, as FindElement finds it, without a note
// on the document when a step is missing.
void SgmlFold::AppendRecord(const CSgmlElement& aggregate, const std::vector<const char*>& steps,
                            std::string& record) {
  for (auto step = steps.begin(); step != steps.end(); ++step) {
    const CSgmlNode* node = &aggregate;
    for (; *step != nullptr; ++step) {
      if (node != nullptr) node = ChildNamed(*node, *step);
    }
    const char* value = node != nullptr ? static_cast<const CSgmlElement*>(node)->Data() : nullptr;
    record += node == nullptr ? kMissing : value == nullptr ? kAggregate : kValue;
    if (value != nullptr) record.append(value, std::strlen(value) + 1);
  }
}

void SgmlFold::ReadRecord(const char* record, const char** values, bool* found) const {
  for (int i = 0; i < pathCount; ++i) {
    const char kind = *record++;
    found[i] = kind != kMissing;
    values[i] = kind == kValue ? record : nullptr;
    if (kind == kValue) record += std::strlen(record) + 1;
  }
}

}  // namespace finlet
