// A text picture of the window tree, for the test driver and the remote
// control: one line per window, children indented below their parent.
#pragma once

#include <string>

namespace platform::user {

// Each line: class "text" id=N (left,top,right,bottom), then " hidden" and
// " disabled" where they apply. Top-level windows front first.
std::string DescribeWindowTree();

}  // namespace platform::user
