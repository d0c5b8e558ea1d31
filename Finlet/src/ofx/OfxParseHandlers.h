// Adapters between the parser's progress polls and the caller's handler.
#pragma once

#include "finlet/CFinlet.h"
#include "sgml/CSgmlElement.h"

namespace finlet {

// Forwards every poll to the handler's OnProgress with 0.
template <typename Base>
class ForwardingSgmlHandler : public Base {
 public:
  explicit ForwardingSgmlHandler(CFinlet::MEventHandler& handler) : handler_(handler) {}
  bool OnProgress(unsigned short) override { return handler_.OnProgress(0); }

 private:
  CFinlet::MEventHandler& handler_;
};

}  // namespace finlet

using CGetProfileParseEventHandler = finlet::ForwardingSgmlHandler<CSgmlElement::MParseEventHandler>;
using CChangePasswordParseEventHandler =
    finlet::ForwardingSgmlHandler<CSgmlElement::MParseEventHandler>;
using CGetAccountInfoParseEventHandler =
    finlet::ForwardingSgmlHandler<CSgmlElement::MParseEventHandler>;
using CGetStatementParseEventHandler =
    finlet::ForwardingSgmlHandler<CSgmlElement::MParseEventHandler>;
using CGetPasswordCriteriaParseEventHandler =
    finlet::ForwardingSgmlHandler<CSgmlElement::MParseEventHandler>;
using CGetProfileGenerateEventHandler =
    finlet::ForwardingSgmlHandler<CSgmlElement::MGenerateEventHandler>;

// Answers every poll with go on: reading a stored profile for a request.
class CProfileParseEventHandler : public CSgmlElement::MParseEventHandler {
 public:
  bool OnProgress(unsigned short) override { return true; }
};
