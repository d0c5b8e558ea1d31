// Adapters between the parser's progress polls and the caller's handler.
#pragma once

#include "finlet/CFidbClient.h"
#include "sgml/CSgmlElement.h"

// Forwards every poll of the parser to the handler's OnProgress with 0.
class CFidbParseEventHandler : public CSgmlElement::MParseEventHandler {
 public:
  explicit CFidbParseEventHandler(CFidbClient::MEventHandler& handler) : handler_(handler) {}
  bool OnProgress(unsigned short) override { return handler_.OnProgress(0); }

 private:
  CFidbClient::MEventHandler& handler_;
};

class CUpdateFiListParseEventHandler : public CFidbParseEventHandler {
 public:
  using CFidbParseEventHandler::CFidbParseEventHandler;
};

class CUpdateFiItemParseEventHandler : public CFidbParseEventHandler {
 public:
  using CFidbParseEventHandler::CFidbParseEventHandler;
};
