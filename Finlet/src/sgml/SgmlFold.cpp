#include "sgml/SgmlFold.h"

#include <cstring>

#include "sgml/CSgmlElement.h"

namespace finlet {
namespace {

// The first child of that name, as FirstChild finds it; names are told
// apart by their first letters before they are compared whole.
const CSgmlElement* ChildNamed(const CSgmlElement& aggregate, const char* name) {
  for (const CSgmlNode* child = aggregate.FirstChildNode(); child != nullptr; child = child->NextSiblingNode()) {
    if (child->Name()[0] == name[0] && std::strcmp(child->Name(), name) == 0)
      return static_cast<const CSgmlElement*>(child);
  }
  return nullptr;
}

// The first match at each level, as FindElement finds it, without a note
// on the document when a step is missing.
const CSgmlElement* ElementAt(const CSgmlElement& aggregate, const char* path) {
  const CSgmlElement* node = &aggregate;
  for (const char* step = path; node != nullptr && *step != '\0'; step += std::strlen(step) + 1)
    node = ChildNamed(*node, step);
  return node;
}

}  // namespace

void SgmlFold::AppendRecord(const CSgmlElement& aggregate, std::string& record) const {
  for (int i = 0; i < pathCount; ++i) {
    const CSgmlElement* found = ElementAt(aggregate, paths[i]);
    const char* value = found != nullptr ? found->Data() : nullptr;
    record += found == nullptr ? kMissing : value == nullptr ? kAggregate : kValue;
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
