// The checks every reader of an OFX response makes: statuses, the sign-on
// and the handler's answers, each failure left as the client's error.
#pragma once

#include "finlet/CFinlet.h"
#include "sgml/CSgmlDocument.h"

namespace finlet {

// Leading decimal digits with an optional sign; 0 when none.
int ToInteger(const char* text);

// The value at a path below node, or null; the document keeps its own note.
inline const char* Optional(CSgmlElement& node, const char* elementPath) { return node.GetValue(elementPath); }

// Sets the error and reports failure.
bool Fail(CFinlet& finlet, int code, const char* text = nullptr);

// True for a handler result that lets the walk go on; any other result
// becomes the error.
bool Accepted(CFinlet& finlet, int result);

// The STATUS code below aggregate; false with the error set when there is none.
bool ReadStatus(CFinlet& finlet, CSgmlElement* aggregate, int& status);

// True for status 0; any other status becomes the error with the aggregate's message.
bool Succeeded(CFinlet& finlet, CSgmlElement& aggregate, int status);

// The status below aggregate read and 0.
bool StatusSucceeded(CFinlet& finlet, CSgmlElement* aggregate);

// The sign-on aggregate whose status has a code, or null.
CSgmlElement* SignonOf(CSgmlDocument& document, bool allowVersion2);

}  // namespace finlet
